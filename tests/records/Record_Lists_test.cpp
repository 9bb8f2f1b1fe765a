// The templates list's index against a plain reference through adds,
// changes, removals and growth.
#include "records/Record_Lists.h"

#include <QSet>
#include <gtest/gtest.h>
#include <random>

TEST(TemplateList, IndexFollowsEveryChange)
{
    Template_List list;
    std::vector<QString> texts;
    for (int i = 0; i < 5000; ++i)
        texts.push_back(QStringLiteral("t%1").arg(i % 3000)); // 2000 repeats within the batch
    // Only the first of each repeated text is kept, so 5000 texts become 3000 rows.
    EXPECT_EQ(list.appendUnique(std::move(texts)), 3000);
    EXPECT_EQ(list.count(), 3000);
    EXPECT_TRUE(list.Is_Duplicate("  t42 \n")) << "the trimmed text is looked up";
    EXPECT_FALSE(list.Is_Duplicate("t3000"));

    // The fixed seed makes each run take the same steps, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        // One flag for each row; about a fifth are removed in a round, and the later rows then
        // move up.
        std::vector<char> drop(size_t(list.count()), 0);
        for (char &d : drop)
            d = rng() % 5 == 0;
        list.removeFlagged(drop);
        // The old text must leave the index and the new one enter it.
        list.replaceAt(int(rng() % unsigned(list.count())), QStringLiteral("changed%1").arg(round));
        list.append(QStringLiteral("added%1").arg(round));
        // Rebuilt from the list's actual rows, so the index is judged by what the list holds.
        QSet<QString> reference;
        for (int i = 0; i < list.count(); ++i)
            reference.insert(list.at(i));
        for (int i = 0; i < 3000; ++i) {
            const QString t = QStringLiteral("t%1").arg(i);
            ASSERT_EQ(list.Is_Duplicate(t), reference.contains(t)) << t.toStdString() << " round " << round;
        }
        for (int r = 0; r <= round; ++r)
            ASSERT_EQ(list.Is_Duplicate(QStringLiteral("added%1").arg(r)),
                      reference.contains(QStringLiteral("added%1").arg(r)));
    }
    list.clear();
    EXPECT_FALSE(list.Is_Duplicate("t1"));
    // All three are equal once trimmed, and the cleared list accepts new rows.
    EXPECT_EQ(list.appendUnique({"x", " x ", "x"}), 1);
}
