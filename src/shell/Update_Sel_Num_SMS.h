#pragma once
// The selected-rows dialog: a message typed here goes to every selected row of
// the current mode's list. Composer, Message_IS and prev_composer_msg stay.
#include "platform/ui/Default_Instance.h"
#include "platform/ui/ModalRun.h"

#include <QAbstractTableModel>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The dialog's own list: rows with the one key "Number".
class Sel_Num_List_Model final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    QStringList numbers;
    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

class Update_Sel_Num_SMS : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Update_Sel_Num_SMS(QWidget *parent = nullptr);
    static Update_Sel_Num_SMS *defaultInstance();

    // Fills the list of selected numbers, runs the dialog modally, hides it.
    void Open_Update_Sel_Num_SMS_Dialog();

    void cancelPath() override { CancelPressed(); }

    Sel_Num_List_Model *List_data_Object = nullptr;
    QTableView *List_View = nullptr;
    QPlainTextEdit *m_msg_str = nullptr;
    QLabel *m_st_msg_cnt = nullptr; // "%d Characters"
    QLabel *m_st_num_cnt = nullptr; // "Total Selected Numbers : %d"
    QPushButton *m_Apply_btn = nullptr;
    QPushButton *m_cancel_btn = nullptr;

public slots:
    void OKPressed();
    void CancelPressed();
    void textDidChange();
    void Load_Thread();
    void LoadItems_Sel_Numbers();
    void Create_Number_List(const QString &number);
    void Update_num_Count();
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();

private:
    void End_With(int code);

    Default_Instance<Update_Sel_Num_SMS> m_default;
};

extern Update_Sel_Num_SMS *Up_Sel_Num_SMS;
