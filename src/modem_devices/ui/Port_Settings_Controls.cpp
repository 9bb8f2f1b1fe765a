#include "modem_devices/ui/Port_Settings_Controls.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "platform/ui/Devices_Ui.h"
#include "platform/ui/TableColumns.h"

namespace {

const QString kUseCus = QStringLiteral("UseCusSMSC");
const QString kCus = QStringLiteral("CusSMSC");

} // namespace

Port_Settings_Controls::~Port_Settings_Controls() = default;

void Port_Settings_Controls::Set_Up_Port_Settings(QObject *window, const Widgets &widgets, Column_Update update,
                                                  Differences differences)
{
    m_w = widgets;
    m_update = std::move(update);
    m_diff = std::move(differences);
    QObject::connect(m_w.pdu, &QRadioButton::clicked, window, [this] { PDU_Mode_Radio(); });
    QObject::connect(m_w.text, &QRadioButton::clicked, window, [this] { Text_Mode_Radio(); });
    QObject::connect(m_w.customBox, &QCheckBox::clicked, window, [this] { Custom_SMSC_Pressed(); });
    Commit_On_Return(m_w.customField, [this] { update_custom_smsc(); });
    QObject::connect(m_w.help, &QPushButton::clicked, window, [this] { Custom_SMSC_Help_Btn(); });
}

void Port_Settings_Controls::Show_Mode(int mode)
{
    PDU_TEXT_MODE_SEL = (mode == 1 || mode == 2) ? mode : 0;
    m_w.pdu->setChecked(PDU_TEXT_MODE_SEL == 1);
    m_w.text->setChecked(PDU_TEXT_MODE_SEL == 2);
}

bool Port_Settings_Controls::Update_Custom_Smsc_Func_Call()
{
    try {
        if (!m_w.customBox->isChecked())
            return true;
        QString cleaned;
        if (!Check_SMSC_Number(m_w.customField->text(), &cleaned)) {
            Show_MessageBox(devices_text::Invalid_SMSC);
            return false;
        }
        Update_custom_smsc_val_in_list(cleaned);
        return true;
    } catch (const std::exception &e) {
        Show_NSLog_Message(QStringLiteral("Update_Custom_Smsc_Func_Call: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
}

void Port_Settings_Controls::Update_custom_smsc_val_in_list(const QString &number)
{
    if (number.isEmpty())
        return;
    const QString path = m_w.pathField->text();
    m_update(path, kCus, number);
    m_update(path, kUseCus, QStringLiteral("Y"));
}

void Port_Settings_Controls::update_custom_smsc()
{
    QString cleaned;
    if (!Check_SMSC_Number(m_w.customField->text(), &cleaned)) {
        Show_Message_Focus(devices_text::Invalid_SMSC, m_w.customField);
        return;
    }
    const QString path = m_w.pathField->text();
    m_update(path, kCus, cleaned);
    m_update(path, kUseCus, QStringLiteral("Y"));
    if (m_diff.afterCommit)
        m_diff.afterCommit();
}

void Port_Settings_Controls::Custom_SMSC_Pressed()
{
    if (m_w.customBox->isChecked()) {
        m_w.defaultField->setEnabled(false);
        m_w.customField->setEnabled(true);
        if (!Replace_Char_For_Valid_Number(m_w.customField->text()).isEmpty())
            Update_Custom_Smsc_Func_Call();
        return;
    }
    m_w.defaultField->setEnabled(true);
    m_w.customField->setEnabled(false);
    const QString path = m_w.pathField->text();
    m_update(path, kUseCus, QStringLiteral("N"));
    if (m_diff.untickEmptiesField)
        m_w.customField->clear();
    m_update(path, kCus, m_diff.offStoresDefaultNumber ? m_w.defaultField->text() : QString(QLatin1String("")));
}

void Port_Settings_Controls::Set_Mode(int mode, const QString &modeText, bool informText)
{
    if (PDU_TEXT_MODE_SEL == mode) {
        Show_Mode(mode);
        return;
    }
    if (!Update_Custom_Smsc_Func_Call()) {
        Show_Mode(PDU_TEXT_MODE_SEL);
        return;
    }
    if (informText)
        Show_MessageBox(devices_text::Text_Mode_Info);
    Show_Mode(mode);
    m_update(m_w.pathField->text(), QStringLiteral("SMSMode"), modeText);
}

void Port_Settings_Controls::PDU_Mode_Radio()
{
    Set_Mode(1, QStringLiteral("PDU Mode"), false);
}

void Port_Settings_Controls::Text_Mode_Radio()
{
    Set_Mode(2, QStringLiteral("Text Mode"), true);
}

void Port_Settings_Controls::Custom_SMSC_Help_Btn()
{
    Show_MessageBox(devices_text::SMSC_Help);
    Update_Custom_Smsc_Func_Call();
}

void Port_Settings_Controls::Set_SMSC_Use_Status(const QString &path, bool status, const QString &smsc)
{
    m_w.customBox->setChecked(status);
    m_w.defaultField->setEnabled(!status);
    m_w.customField->setEnabled(status);
    if (status) {
        m_w.customField->setText(smsc);
        m_update(path, kUseCus, QStringLiteral("Y"));
        m_update(path, kCus, smsc);
        return;
    }
    m_update(path, kUseCus, QStringLiteral("N"));
    m_update(path, kCus, m_diff.offStoresDefaultNumber ? m_w.defaultField->text() : QString(QLatin1String("")));
}

void Port_Settings_Controls::Show_Port_Settings(const PortRecord &row)
{
    m_w.defaultField->setText(row.text(QStringLiteral("DefSMSC")));
    const QString cus = row.text(kCus);
    const bool useCus = row.text(kUseCus) == QLatin1String("Y") && !cus.isEmpty();
    if (useCus)
        m_w.customBox->setChecked(true);
    m_w.customField->setEnabled(useCus);
    m_w.customField->setText(cus);
    m_w.defaultField->setEnabled(!useCus);
    Show_Mode(Mode_Number(row.text(QStringLiteral("SMSMode"))));
}

void Port_Settings_Controls::Reset_Service_Centre()
{
    m_w.defaultField->setEnabled(true);
    m_w.customField->setEnabled(false);
    m_w.customBox->setChecked(false);
}

void Port_Settings_Controls::Follow_Custom_Box()
{
    m_w.customField->setEnabled(m_w.customBox->isChecked());
    m_w.defaultField->setEnabled(!m_w.customBox->isChecked());
}

QGroupBox *Make_SMS_Mode_Box(QWidget *parent, QRadioButton *&pdu, QRadioButton *&text)
{
    auto *box = new QGroupBox(QStringLiteral("SMS Mode"), parent);
    auto *l = new QHBoxLayout(box);
    pdu = new QRadioButton(QStringLiteral("PDU Mode"), box);
    text = new QRadioButton(QStringLiteral("Text Mode"), box);
    // Both radios can be off (a port without a known mode), so they are managed by hand.
    pdu->setAutoExclusive(false);
    text->setAutoExclusive(false);
    l->addWidget(pdu);
    l->addWidget(text);
    l->addStretch(1);
    return box;
}

QGroupBox *Make_SMSC_Box(QWidget *parent, QLineEdit *&defaultField, QCheckBox *&customBox, QLineEdit *&customField,
                         QPushButton *&help)
{
    auto *box = new QGroupBox(QStringLiteral("SMS Service Center"), parent);
    auto *l = new QGridLayout(box);
    defaultField = new QLineEdit(box);
    defaultField->setReadOnly(true);
    customBox = new QCheckBox(QStringLiteral("Custom SMSC no."), box);
    customField = new QLineEdit(box);
    // Never cut a service centre number, however the window is sized.
    for (QLineEdit *f : {defaultField, customField})
        Fit_Field_To(f, platform::longestNumberText());
    help = new QPushButton(QStringLiteral("?"), box);
    l->addWidget(Plain_Label(QStringLiteral("Default SMSC no."), box), 0, 0);
    l->addWidget(defaultField, 0, 1, 1, 2);
    l->addWidget(customBox, 1, 0);
    l->addWidget(customField, 1, 1);
    l->addWidget(help, 1, 2);
    return box;
}

void Cap_Number_Field(QLineEdit *field, std::initializer_list<QLineEdit *> capped)
{
    if (!field || field->text().size() <= 20)
        return;
    for (QLineEdit *f : capped)
        if (f == field) {
            field->setText(Cap_Str_To_Length(field->text(), 20));
            return;
        }
}

void Show_Wait_Sheet(QDialog *sheet, QLineEdit *customField, QLineEdit *testField)
{
    customField->setEnabled(false);
    testField->setEnabled(false);
    Show_Sheet(sheet);
}

void Hide_Wait_Sheet(QDialog *sheet, QLineEdit *customField, QLineEdit *testField, bool customEnabled)
{
    Show_NSLog_Message(QStringLiteral("Hide and destroy call"));
    if (customEnabled)
        customField->setEnabled(true);
    testField->setEnabled(true);
    Hide_Sheet(sheet);
}

void Port_Settings_Controls::Update_Column_Value_For_Main_array(const QString &path, const QString &key,
                                                                const QVariant &value)
{
    Replace_Sel_Port_Value(path, key, value);
}
