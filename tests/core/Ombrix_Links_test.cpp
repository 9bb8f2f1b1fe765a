#include "core/Ombrix_Links.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

TEST(OmbrixLinks, SupportMailHasNoBlankAndKeepsItsAddress)
{
    const QString url = Support_Mail_Url(QString::fromLatin1(Ombrix_Links::Support_Address),
                                         QStringLiteral("QOVA Ombrix for USB Modems"));
    EXPECT_FALSE(url.contains(u' '));
    EXPECT_TRUE(url.startsWith(QStringLiteral("mailto:support@qova-software.example?subject=%20Support%20Question:%20"
                                              "QOVA%20Ombrix%20for%20USB%20Modems&body=Dear%20Customer%20Support,"
                                              "%0d%0a%0d%0aI%20am%20having%20Difficulties%20in%20using%20QOVA%20Ombrix")));
    EXPECT_TRUE(url.endsWith(QStringLiteral("More%20Details%20of%20problem%20with%20screenshot%20(if%20any):")));
    const QUrl parsed(url);
    EXPECT_TRUE(parsed.isValid());
    EXPECT_EQ(parsed.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(parsed.path(), QStringLiteral("support@qova-software.example"));

    // Quotes and line breaks in a product name are encoded too.
    EXPECT_TRUE(Support_Mail_Url("a@b", "X \"Y\"\r\nZ").contains("X%20%22Y%22%0AZ"));
}

TEST(OmbrixLinks, HelpDocumentIsBuiltIntoTheResources)
{
    QFile pdf(qEnvironmentVariable("OMBRIX_BUILD_DIR") + "/share/qova-ombrix/Help.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_GT(bytes.count("/Type /Page"), 1);
}
