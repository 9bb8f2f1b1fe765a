#include "platform/ui/SetObjEnabled.h"

#include <QGroupBox>
#include <QWidget>

// A disabled Qt widget already paints its text in the palette's disabled
// colour, so text fields need nothing beyond the flag. A group box holds its
// controls as direct children; a box inside a box is reached the same way.
void SetObjEnabled(QWidget *control, bool enabled)
{
    if (!control)
        return;
    control->setEnabled(enabled);
    if (qobject_cast<QGroupBox *>(control)) {
        const auto children = control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *child : children)
            SetObjEnabled(child, enabled);
    }
}
