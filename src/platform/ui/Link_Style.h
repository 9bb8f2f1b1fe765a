#pragma once
// Buttons drawn as links.
#include <QString>

class QPushButton;

// A flat button drawn as a link: bold, underlined, in the colour on white,
// the pointing hand over it (pointSize 0 keeps the size), its text at the
// left or centred.
void Style_Link_Button(QPushButton *button, const QString &color, int pointSize, bool centred = false);
// The blue link.
void Style_As_Link(QPushButton *button, int pointSize, bool centred = true);
