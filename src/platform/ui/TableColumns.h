#pragma once
// Column widths of the tables: a column is as wide as the texts it shows
// (its title included), so that a phone number, a device path or a status is
// never cut; the last column takes what is left of the table's width.
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QTableView;

namespace platform {

// Every window fits this screen, frame included: a window manager's borders
// and title bar take up to frameAllowance of it.
inline constexpr QSize smallestScreen{1024, 768};
inline constexpr QSize frameAllowance{8, 32};

// The longest phone number a list admits: a plus and 20 digits.
QString longestNumberText();

// The width column `column` of the view needs to show each text whole.
int columnWidthFor(const QTableView *view, int column, const QStringList &texts);

// Gives every column but the last the width for its texts (the user may
// still drag it); the last one stretches over the rest, never narrower than
// its own texts (a view too narrow for them scrolls sideways).
void sizeColumnsToTexts(QTableView *view, const QList<QStringList> &textsPerColumn);

// The last column takes the view's width that the others leave, but at least
// minimumWidth. Calling it again only changes the minimum.
void stretchLastColumn(QTableView *view, int minimumWidth);

// For small tables whose rows come and go (the modem tables): every column is
// sized to its contents, `numberColumns` at least to longestNumberText(), the
// last one stretches, and the view asks its layout for the width all of its
// columns need, kept up to date as the contents change. It asks no more than
// leaves its window within smallestScreen: beyond that it scrolls sideways.
void keepColumnsWhole(QTableView *view, const QList<int> &numberColumns = {});

} // namespace platform
