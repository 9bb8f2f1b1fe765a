// The row store, its newest-first mapping, and the hash index kept in step.
#include <gtest/gtest.h>

#include "core/Number_Admission.h"
#include "core/Recipient_List.h"
#include "support/LogCapture.h"

namespace {

// Reads through at(), so the result is in view order with the newest row first.
QStringList numbers(const RecipientList &l)
{
    QStringList out;
    for (int i = 0; i < l.count(); ++i)
        out << l.at(i).Number;
    return out;
}

RecipientRow row(const char *n, const char *m = "") { return RecipientRow{QString::fromUtf8(n), QString::fromUtf8(m)}; }

} // namespace

TEST(RecipientList, NewestFirstReplaceRemoveAndIndexInStep)
{
    RecipientList l;
    // B is added twice on purpose: duplicates are kept as separate rows, and the index has to
    // count them instead of just noting that B is present.
    for (const char *n : {"A", "B", "C", "B", "D"})
        l.addAtTop(row(n));
    EXPECT_EQ(numbers(l), (QStringList{"D", "B", "C", "B", "A"}));
    EXPECT_EQ(l.numberCount(QStringLiteral("B")), 2);

    // A replacement has to touch the index twice, taking the old number out and putting the new
    // one in; the next two checks would catch either half missing.
    l.replaceAt(0, row("E", "hi")); // D -> E
    EXPECT_FALSE(l.containsNumber(QStringLiteral("D")));
    EXPECT_TRUE(l.containsNumber(QStringLiteral("E")));
    EXPECT_EQ(l.at(0).Message, QStringLiteral("hi"));
    l.replaceAt(9, row("X")); // outside: ignored
    EXPECT_FALSE(l.containsNumber(QStringLiteral("X")));

    // The positions all refer to the list as it stood before the call, E B C B A. Rows 1 and 4 go,
    // the repeated 1 removes nothing more, and 99 lies outside and is ignored. One B survives, so
    // its count drops from 2 to 1 and not to 0.
    l.removeAt({1, 4, 1, 99}); // the first B and A
    EXPECT_EQ(numbers(l), (QStringList{"E", "C", "B"}));
    EXPECT_EQ(l.numberCount(QStringLiteral("B")), 1);
    EXPECT_FALSE(l.containsNumber(QStringLiteral("A")));

    // New rows still go to the top after a removal.
    l.addAtTop(row("F"));
    EXPECT_EQ(numbers(l), (QStringList{"F", "E", "C", "B"}));
    const QList<RecipientRow> snap = l.rows();
    ASSERT_EQ(snap.size(), 4);
    EXPECT_EQ(snap.first().Number, QStringLiteral("F"));

    l.clear();
    EXPECT_TRUE(l.isEmpty());
    EXPECT_FALSE(l.containsNumber(QStringLiteral("F")));
}

TEST(RecipientList, ModelShowsColumnsAndAnEmptyCellOutsideTheList)
{
    RecipientList l;
    l.addAtTop(row("123", "Hi"));
    EXPECT_EQ(l.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Number"));
    EXPECT_EQ(l.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Message"));
    EXPECT_EQ(l.rowCount(), 1);
    EXPECT_EQ(l.data(l.index(0, 0)).toString(), QStringLiteral("123"));
    EXPECT_EQ(l.data(l.index(0, 1)).toString(), QStringLiteral("Hi"));

    // A view that has not reloaded yet may ask for a row that is gone.
    int resets = 0;
    QObject::connect(&l, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    // Taken while the row still exists, because the point is an index that outlives its row; the
    // clear that follows does not reset the model.
    const QModelIndex stale = l.index(0, 0);
    l.clear();
    testsupport::LogCapture log;
    EXPECT_EQ(l.data(stale).toString(), QString());
    EXPECT_TRUE(log.contains(QStringLiteral("NSLOG : Recipient table asked for row 0 of 0")));
    EXPECT_EQ(resets, 0); // changes do not notify; the reload does
    l.reloadData();
    EXPECT_EQ(resets, 1);
}

TEST(ExclusionList, FileOrderAndLookups)
{
    ExclusionList l;
    // Unlike the recipient list, append keeps file order, so the second "1" is found at position 2
    // and not at the top.
    for (const char *n : {"1", "2", "1"})
        l.append(ExclusionRow{QString::fromUtf8(n)});
    EXPECT_EQ(l.count(), 3);
    EXPECT_EQ(l.at(2).Number, QStringLiteral("1"));
    EXPECT_TRUE(l.containsNumber(QStringLiteral("2")));
    EXPECT_FALSE(l.containsNumber(QStringLiteral("+2")));
    l.clear();
    EXPECT_FALSE(l.containsNumber(QStringLiteral("1")));
}

TEST(NumberAdmission, CheckPhNumberTable)
{
    // A result of 0 accepts the number and 1 rejects it. Spaces around the number are tolerated, a
    // tab inside it is not. The length limit lies between 20 and 21 digits, and test_flag is what
    // lets a comma through: "1,2" gives 1 without it and 0 with it.
    struct Case {
        QString number;
        bool test_flag;
        int invalid;
    } cases[] = {
        {QStringLiteral("12345"), false, 0},
        {QStringLiteral("  12345 "), false, 0},
        {QStringLiteral("+4412"), false, 0},
        {QStringLiteral("1-2"), false, 0},
        {QStringLiteral(""), false, 1},
        {QStringLiteral("   "), false, 1},
        {QStringLiteral("+"), false, 1}, // no digit
        {QStringLiteral("-"), false, 1},
        {QStringLiteral("+-"), false, 1},
        {QString(20, u'9'), false, 0},
        {QString(21, u'9'), false, 1},
        {QStringLiteral("12a45"), false, 1},
        {QStringLiteral("12/45"), false, 1},
        {QStringLiteral("12\t45"), false, 1},
        {QStringLiteral("1,2"), false, 1},
        {QStringLiteral("1,2"), true, 0},
        {QStringLiteral("\u0661\u0662"), false, 1}, // other digits are not 0-9
    };
    for (const Case &c : cases)
        EXPECT_EQ(Check_Ph_Number_Rule(c.number, c.test_flag), c.invalid) << c.number.toStdString();
}

TEST(NumberAdmission, PlusOnlyFirst)
{
    EXPECT_TRUE(Plus_Only_First(QStringLiteral("+123")));
    EXPECT_TRUE(Plus_Only_First(QStringLiteral("123")));
    EXPECT_FALSE(Plus_Only_First(QStringLiteral("1+23")));
    EXPECT_FALSE(Plus_Only_First(QStringLiteral("++123")));
    EXPECT_FALSE(Plus_Only_First(QStringLiteral("+1+2")));
}

TEST(NumberIndex, ExactTextEqualityAgainstAPlainHash)
{
    // Texts that pack alike must stay apart: leading zeros, "+", 20 digits.
    Number_Index idx;
    // 18446744073709551615 is the largest value 64 bits can hold and the next entry is one more,
    // so a packing that wraps round would mix them up with other numbers. "abc" and "7 " are not
    // plain digits and must still be counted exactly.
    const QStringList distinct{"7",  "07", "007", "+7", "+07", "70", "99999999999999999999", "9999999999999999999",
                               "+9999999999999999999", "18446744073709551615", "18446744073709551616", "abc", "7 "};
    for (const QString &n : distinct)
        idx.add(n);
    for (const QString &n : distinct)
        EXPECT_EQ(idx.count(n), 1) << n.toStdString();
    EXPECT_EQ(idx.count(QStringLiteral("0007")), 0);
    EXPECT_EQ(idx.count(QStringLiteral("")), 0);

    // Random adds and removes (enough to grow and to shift runs back on
    // removal), checked against QHash.
    Number_Index big;
    QHash<QString, int> ref;
    // A fixed seed gives the same sequence on every run, so a failure can be repeated. It must not
    // be zero, since shifts and xors of zero stay zero.
    quint64 x = 88172645463325252ULL;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    for (int step = 0; step < 60000; ++step) {
        const quint64 r = next();
        // With just 5000 base numbers over 60000 steps, the same texts keep coming back, which
        // drives counts above one and brings removed texts in again.
        QString n = QString::number(r % 5000);
        if (r & 0x10000)
            n.prepend(QLatin1Char('+'));
        // Two bits must both be clear, so about a quarter of the texts take this form, with or
        // without the plus.
        if ((r & 0x300000) == 0)
            n.append(QLatin1Char('x')); // a text that does not pack
        // Higher bits than those used for the text decide the action. About one step in three is a
        // removal, so the index grows overall while entries still leave it.
        if ((r >> 40) % 3 == 0) {
            // value() does not insert a missing key, so asking about an absent text leaves the
            // reference unchanged; big.remove is called just for texts that are present.
            if (ref.value(n) > 0) {
                big.remove(n);
                // Entries that reach zero are erased, because the last loop takes a missing key to
                // mean a count of 0.
                if (--ref[n] == 0)
                    ref.remove(n);
            }
        } else {
            big.add(n);
            ++ref[n];
        }
        // Comparing everything at each step would be slow; every 997th step gives 61 full
        // comparisons along the way.
        if (step % 997 == 0) {
            for (auto it = ref.cbegin(); it != ref.cend(); ++it)
                ASSERT_EQ(big.count(it.key()), it.value()) << it.key().toStdString();
        }
    }
    for (auto it = ref.cbegin(); it != ref.cend(); ++it)
        ASSERT_EQ(big.count(it.key()), it.value());
    // The loops above look at present texts alone; this one catches plain numbers that the index
    // still reports after they were removed or though they were never added.
    for (int i = 0; i < 5000; ++i) {
        if (!ref.contains(QString::number(i))) {
            ASSERT_EQ(big.count(QString::number(i)), 0);
        }
    }
}

TEST(RecipientList, RemovalAcrossStorageChunks)
{
    RecipientList l;
    const int n = 20000; // several storage chunks
    for (int i = 0; i < n; ++i)
        l.addAtTop(RecipientRow{QString::number(i), QString()});
    // Drops view rows 0, 3, 6 up to 19998, which is 6667 rows and leaves 13333, with gaps spread
    // over the whole store.
    QList<int> drop;
    for (int view = 0; view < n; view += 3)
        drop.append(view);
    l.removeAt(drop);
    ASSERT_EQ(l.count(), n - int(drop.size()));
    // View row v held number n-1-v; the survivors keep their order.
    int expectedView = 1;
    for (int i = 0; i < l.count(); ++i) {
        ASSERT_EQ(l.at(i).Number, QString::number(n - 1 - expectedView)) << i;
        expectedView += (expectedView % 3 == 2) ? 2 : 1;
    }
    EXPECT_FALSE(l.containsNumber(QString::number(n - 1)));
    EXPECT_TRUE(l.containsNumber(QString::number(n - 2)));
    l.addAtTop(RecipientRow{QStringLiteral("top"), QString()});
    EXPECT_EQ(l.at(0).Number, QStringLiteral("top"));
}
