#pragma once
// Buttons drawn as links.
#include <QString>

class QPushButton;

// The look of every link-styled button: bold system font at the given size
// (the system size when 0), blue on white, pointing hand, underlined.
void Style_As_Link(QPushButton *button, int pointSize);
// A flat button drawn as a link: bold, underlined, in the colour on white,
// the pointing hand over it (pointSize 0 keeps the size).
void Style_Link_Button(QPushButton *button, const QString &color, int pointSize);
