#include "shell/Ombrix_Links.h"

#include "shell/Text_Functions.h"

// Only line breaks, spaces and double quotes are encoded; "%" is left alone because the body
// already holds %0d%0a. For a product named "A B" the subject becomes
// "%20Support%20Question:%20A%20B".
QString Support_Mail_Url(const QString &supportAddress, const QString &productName)
{
    QString url = QStringLiteral("mailto:") + supportAddress + QStringLiteral("?subject= Support Question: ") + productName
        + QStringLiteral("&body=Dear Customer Support,%0d%0a%0d%0aI am having Difficulties in using ") + productName
        + QStringLiteral(".%0d%0a%0d%0aMy order ID is (required):%0d%0a%0d%0aOperating system of my Computer is:"
                         "%0d%0a%0d%0aI am trying to use following Mobile device with QOVA Software:%0d%0a%0d%0a"
                         "Manufacturer:%0d%0aModel:%0d%0a%0d%0aMore Details of problem with screenshot (if any):");
    url = Trim_Str(url);
    // The pair goes first; replacing "\n" first would leave a stray "\r" in the URL.
    url.replace(QStringLiteral("\r\n"), QStringLiteral("%0A"));
    url.replace(QStringLiteral("\n"), QStringLiteral("%0A"));
    url.replace(QStringLiteral(" "), QStringLiteral("%20"));
    url.replace(QStringLiteral("\""), QStringLiteral("%22"));
    return url;
}
