#pragma once

#include <QPoint>

// Where a reviewer clicks, in client coordinates: the main window's fixed layout is the same on every platform.
namespace ClientPoints {

// The links of the command bar, the language button, the error list's tab, its first row and its buttons.
constexpr int linkX = 60;
constexpr int selectDocumentY = 20;
constexpr int enterSizeY = 48;
constexpr int enterTimeY = 76;
constexpr int reportY = 210;
constexpr int aboutY = 277;
constexpr int exitY = 316;
inline const QPoint engButton(1088, 10);
inline const QPoint errorsTab(330, 12);
inline const QPoint firstErrorRow(500, 70);
inline const QPoint editButton(338, 621);
inline const QPoint exportButton(1093, 621);
// In the error editor (client area 634 x 453): the two lists, the recurrence box and the comment box.
inline const QPoint typeList(108, 286);
inline const QPoint severityList(332, 286);
inline const QPoint recurrenceBox(472, 286);
inline const QPoint commentBox(300, 367);

} // namespace ClientPoints
