/*
 * Keeps a stack of prefix bindings and checks the names of each start tag against it. enter pushes
 * the element's own declarations first, then resolves the prefixes of the element and its
 * attributes, then looks for duplicate attributes. namespaceOf searches from the innermost binding
 * outwards, and leave pops by depth, so calls must follow the nesting of the elements.
 */
#include "platform/workbook/xml_namespace_scope.h"

#include "platform/workbook/xml_references.h"
#include "platform/workbook/xml_scanner.h"

namespace pelorin::platform {

namespace {

[[noreturn]] void corrupted()
{
    throw XmlScanner::Error{XmlScanner::Refusal::Corrupted};
}

// The namespaces a prefix may not be bound to but by the reserved prefix "xml", and not at all.
const std::string kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
const std::string kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

} // namespace

void XmlNamespaceScope::refuseName()
{
    corrupted();
}

void XmlNamespaceScope::enter(QByteArrayView element,
                              const QVarLengthArray<Attribute, 8> &attributes,
                              size_t depth)
{
    // The element's declarations hold for its own name and attributes too.
    for (const Attribute &attribute : std::as_const(attributes)) {
        if (!isDeclaration(attribute.name))
            continue;
        // "xmlns" alone binds the empty prefix, the default namespace; "xmlns:a" binds "a".
        const QByteArrayView prefix =
            attribute.name.size() == 5 ? QByteArrayView() : attribute.name.sliced(6);
        std::string uri;
        XmlReferences::decode(attribute.value, true, uri);
        const bool reservedUri = uri == kXmlNamespace || uri == kXmlnsNamespace;
        // "xml" may be declared again, but only with its own namespace. An empty URI is accepted
        // for the default namespace alone, which it switches off.
        if (isLiteral(prefix, "xml")) {
            if (uri != kXmlNamespace)
                corrupted();
        } else if (isLiteral(prefix, "xmlns") || reservedUri
                   || (uri.empty() && !prefix.isEmpty())) {
            corrupted();
        }
        // The prefix is copied, so the binding does not depend on the tag's bytes.
        m_bindings.push_back({prefix.toByteArray().toStdString(), std::move(uri), depth});
    }
    const qsizetype colon = element.indexOf(':');
    if (colon >= 0 && !namespaceOf(element.first(colon)))
        corrupted();
    // Prefixes of attributes are declared, and no attribute comes twice, by its name or by its
    // namespace and local name.
    QVarLengthArray<const std::string *, 8> namespaces;
    // Unprefixed attributes get a null entry, as the default namespace does not apply to them. The
    // pointers lead into m_bindings, so nothing may be pushed while they are in use.
    for (const Attribute &attribute : std::as_const(attributes)) {
        const qsizetype split = attribute.name.indexOf(':');
        const std::string *uri = nullptr;
        if (split >= 0 && !isDeclaration(attribute.name)) {
            uri = namespaceOf(attribute.name.first(split));
            if (!uri)
                corrupted();
        }
        namespaces.append(uri);
    }
    for (qsizetype a = 0; a < attributes.size(); ++a) {
        for (qsizetype b = a + 1; b < attributes.size(); ++b) {
            const QByteArrayView first = attributes[a].name;
            const QByteArrayView second = attributes[b].name;
            if (first == second && !isDeclaration(first))
                corrupted();
            // With a and b bound to one URI, a:x and b:x clash; x and a:x do not.
            if (namespaces[a] && namespaces[b] && *namespaces[a] == *namespaces[b]
                && localName(first) == localName(second))
                corrupted();
        }
    }
}

const std::string *XmlNamespaceScope::namespaceOf(QByteArrayView prefix) const
{
    if (isLiteral(prefix, "xml"))
        return &kXmlNamespace;
    for (auto binding = m_bindings.rbegin(); binding != m_bindings.rend(); ++binding) {
        // An empty URI ends the search instead of falling back to an outer default namespace.
        if (QByteArrayView(binding->prefix.data(), qsizetype(binding->prefix.size())) == prefix)
            return binding->uri.empty() ? nullptr : &binding->uri;
    }
    return nullptr;
}

} // namespace pelorin::platform
