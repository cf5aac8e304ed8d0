#pragma once

class QWidget;

namespace pelorin::doc {

/// The page an editor shows in place of its content while a file is read or written: a
/// running progress bar in the middle, named "Loading".
QWidget *makeLoadingPage(QWidget *parent);

} // namespace pelorin::doc
