#pragma once

#include <QByteArrayView>
#include <QVarLengthArray>

#include <cstring>
#include <string>
#include <vector>

namespace pelorin::platform {

/// The namespace prefixes in scope while a part is read, checked as Qt's reader checks them:
/// each prefix declared before it is used, the reserved ones bound only as XML allows, no
/// attribute twice by its namespace and local name. Each refusal throws XmlScanner::Error.
class XmlNamespaceScope
{
public:
    /// An attribute of a start tag as written, with its prefix.
    struct Attribute
    {
        QByteArrayView name;
        QByteArrayView value;
    };

    /// Binds the declarations of an element at depth (the number of elements open around it)
    /// and checks its own and its attributes' prefixes.
    void
    enter(QByteArrayView element, const QVarLengthArray<Attribute, 8> &attributes, size_t depth);
    /// Drops the bindings of the elements at depth and deeper, as the element closes.
    void leave(size_t depth)
    {
        while (!m_bindings.empty() && m_bindings.back().depth >= depth)
            m_bindings.pop_back();
    }

    /// Whether the attribute's name declares a namespace ("xmlns" or "xmlns:…").
    static bool isDeclaration(QByteArrayView name)
    {
        return name.size() >= 5 && std::memcmp(name.data(), "xmlns", 5) == 0
               && (name.size() == 5 || name[5] == ':');
    }
    /// The name without its prefix; a name with an empty prefix or local part is refused.
    static QByteArrayView localName(QByteArrayView name)
    {
        // Names are a few characters: a plain loop, where lastIndexOf() costs a call per name.
        qsizetype colon = name.size() - 1;
        while (colon >= 0 && name[colon] != ':')
            --colon;
        if (colon < 0)
            return name;
        if (colon == 0 || colon == name.size() - 1)
            refuseName();
        return name.sliced(colon + 1);
    }

private:
    struct Binding
    {
        std::string prefix;
        std::string uri;
        size_t depth;
    };

    [[noreturn]] static void refuseName();
    const std::string *namespaceOf(QByteArrayView prefix) const;

    // Innermost last, with the depth of the element that declared each.
    std::vector<Binding> m_bindings;
};

} // namespace pelorin::platform
