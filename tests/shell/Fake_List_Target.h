#pragma once
// A main window's list as the list dialogs see it, without the window.
#include "core/Globals.h"
#include "core/List_Dialog_Target.h"
#include "core/Text_Functions.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <algorithm>
#include <functional>

class Fake_List_Target final : public List_Dialog_Target {
public:
    QList<QPair<QString, QString>> rows; // table order
    QList<int> selected;
    QSet<QString> excluded;
    QString composer;
    bool skipDuplicates = false;
    bool exclusion = false;
    int reloads = 0;
    std::function<void()> onChange; // runs at every row change

    int Row_Count() const override { return int(rows.size()); }
    QString Row_Number(int row) const override { return rows.at(row).first; }
    QString Row_Message(int row) const override { return rows.at(row).second; }
    void Replace_Row(int row, const QString &number, const QString &message) override
    {
        // Runs before the row is written, so a callback still sees the old contents.
        if (onChange)
            onChange();
        rows[row] = {number, message};
    }
    int Number_Count(const QString &number) const override
    {
        return int(std::count_if(rows.begin(), rows.end(), [&](const auto &r) { return r.first == number; }));
    }
    QList<int> Selected_Rows() const override { return selected; }
    void Reload_Table() override { ++reloads; }
    bool Number_Invalid(const QString &number) const override
    {
        const QString t = Trim_Str(number);
        if (t.isEmpty() || t.size() > 20)
            return true;
        bool digit = false;
        for (QChar c : t) {
            if (c.isDigit())
                digit = true;
            else if (c != u'+' && c != u'-')
                return true;
        }
        return !digit;
    }
    bool Is_Excluded(const QString &number) const override { return excluded.contains(number); }
    QString Num_Able_To_insert(const QString &candidate) override
    {
        const QString n = Replace_Char_For_Valid_Number(candidate);
        if (n.isEmpty())
            return {};
        ++TOT_PROC;
        // A plus may stand only at index 0: "12+3" passes Number_Invalid but has its plus at index
        // 2, so it is refused here.
        if (Number_Invalid(n) || n.lastIndexOf(u'+') > 0)
            return {};
        ++TOT;
        // The duplicate check comes first, so a number that is both present and excluded counts in
        // SKPD and not in EXLD.
        if (skipDuplicates && Number_Count(n) > 0) {
            ++SKPD;
            return {};
        }
        if (exclusion && excluded.contains(n)) {
            ++EXLD;
            return {};
        }
        return n;
    }
    void Create_Num_Msg_List(const QString &number, const QString &message) override
    {
        if (onChange)
            onChange();
        rows.prepend({Trim_Str(number), message});
    }
    QString Composer_Text() const override { return composer; }
    bool Skip_Duplicates_On() const override { return skipDuplicates; }
    bool Exclusion_On() const override { return exclusion; }
};

// Makes the fake the target of both modes while in scope.
struct Fake_Target_Scope {
    explicit Fake_Target_Scope(Fake_List_Target &t, int mode = 1) : old(gsm_and_none.load())
    {
        Set_List_Dialog_Targets(&t, &t);
        gsm_and_none = mode;
    }
    ~Fake_Target_Scope()
    {
        // The targets go back to null, not to earlier ones, so two of these scopes must not be
        // nested.
        Set_List_Dialog_Targets(nullptr, nullptr);
        gsm_and_none = old;
    }
    int old;
};
