#pragma once

class QScrollArea;
class QWidget;

namespace pelorin::global {

/// Whether a page's scroll area fills its ground or lets its parent's show through.
enum class PageGround { Filled, SeeThrough };

/// A frameless scroll area for a page or a column that scrolls up and down: the content follows
/// the area's width (no horizontal bar), the controls inside are the Tab stops and the area
/// follows the focused one, and the kit's thin bar shows when the content does not fit.
/// SeeThrough keeps the area and its viewport unfilled, for a page on a panel's or card's fill.
QScrollArea *makePageScrollArea(QWidget *parent, PageGround ground = PageGround::Filled);

} // namespace pelorin::global
