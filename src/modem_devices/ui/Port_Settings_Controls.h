#pragma once
// The group of port SMS settings controls that the device list and the
// settings window share: the two mode radios, the custom service-centre box
// with its number field, the default number, and the window's field that
// names the port being shown. Both windows derive from it, so its operations
// are theirs; each hands in its own row update and what it does differently.
#include <QString>
#include <QVariant>
#include <functional>

#include "core/PortRecord.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QObject;
class QPushButton;
class QRadioButton;
class QWidget;

class Port_Settings_Controls {
public:
    // The window's Update_Column_Value (port path, key, value).
    using Column_Update = std::function<void(const QString &, const QString &, const QVariant &)>;

    struct Widgets {
        QRadioButton *pdu = nullptr;
        QRadioButton *text = nullptr;
        QCheckBox *customBox = nullptr;
        QLineEdit *customField = nullptr;
        QLineEdit *defaultField = nullptr;
        QLineEdit *pathField = nullptr; // every handler addresses the port by this path
        QPushButton *help = nullptr;
    };

    // Where the windows differ on purpose.
    struct Differences {
        // The custom centre turned off: the device list stores the default
        // number as the row's "CusSMSC", the settings window "".
        bool offStoresDefaultNumber = false;
        // Unticking the box empties the custom field (the settings window);
        // the device list leaves its text.
        bool untickEmptiesField = false;
        // Run after the field's action stored its number (the device list
        // rebuilds its test cases); may be empty.
        std::function<void()> afterCommit;
    };

    Port_Settings_Controls() = default;
    virtual ~Port_Settings_Controls();
    Port_Settings_Controls(const Port_Settings_Controls &) = delete;
    Port_Settings_Controls &operator=(const Port_Settings_Controls &) = delete;

    // Shows a mode on the radios: 1 PDU, 2 text, anything else clears both.
    void Show_Mode(int mode);
    // The gate: true when the box is off or its number is valid (then stored).
    bool Update_Custom_Smsc_Func_Call();
    void Update_custom_smsc_val_in_list(const QString &number);
    void update_custom_smsc();
    void Custom_SMSC_Pressed();
    void PDU_Mode_Radio();
    void Text_Mode_Radio();
    void Custom_SMSC_Help_Btn();
    // Applies a custom number (status true) or the default centre to the
    // port's row: the controls, then "UseCusSMSC" and "CusSMSC" through the
    // window's row update.
    void Set_SMSC_Use_Status(const QString &path, bool status, const QString &smsc);

    // A row's settings on the controls (the box only ever turned on here).
    void Show_Port_Settings(const PortRecord &row);
    // Box off, default field enabled, custom field disabled.
    void Reset_Service_Centre();
    // The two service-centre fields follow the box.
    void Follow_Custom_Box();
    // Writes a port's value to the shared records of the selected ports.
    void Update_Column_Value_For_Main_array(const QString &path, const QString &key, const QVariant &value);

    int PDU_TEXT_MODE_SEL = 0; // the mode shown: 1 PDU, 2 text, 0 none

protected:
    // Takes the window's controls and wires the radios, the custom box,
    // Return in its field and the help button to the operations above;
    // `window` owns the connections.
    void Set_Up_Port_Settings(QObject *window, const Widgets &widgets, Column_Update update,
                              Differences differences);

private:
    void Set_Mode(int mode, const QString &modeText, bool informText);

    Widgets m_w;
    Column_Update m_update;
    Differences m_diff;
};

// The "SMS Mode" box with its two radios, and the "SMS Service Center" box
// with the default number, the custom box, its field and the help button.
// The window connects them to its own operations.
QGroupBox *Make_SMS_Mode_Box(QWidget *parent, QRadioButton *&pdu, QRadioButton *&text);
QGroupBox *Make_SMSC_Box(QWidget *parent, QLineEdit *&defaultField, QCheckBox *&customBox, QLineEdit *&customField,
                         QPushButton *&help);

// The 20-character cap of the number fields: `field` is cut when it is one
// of the capped fields (null entries are ignored).
void Cap_Number_Field(QLineEdit *field, std::initializer_list<QLineEdit *> capped);

// The please-wait sheet of a modem tool window: the custom and test number
// fields are disabled while it is up; taking it down enables the test field,
// and the custom one when `customEnabled`.
class QDialog;
void Show_Wait_Sheet(QDialog *sheet, QLineEdit *customField, QLineEdit *testField);
void Hide_Wait_Sheet(QDialog *sheet, QLineEdit *customField, QLineEdit *testField, bool customEnabled);
