// Build tool: turns the help text of the source tree into Help.pdf.
// The text is a small markup of our own: "# " a title, "## " a heading,
// "- " a list item, an empty line between paragraphs; "%%" a comment line.
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

// Keeps two pieces of state, the paragraph being collected and whether a list is open. They never
// hold at once: a list item flushes the paragraph first, and plain text closes the list first.
QString toHtml(const QString &text)
{
    QString html = QStringLiteral("<html><body style=\"font-family: sans-serif; font-size: 11pt;\">");
    QString paragraph;
    bool inList = false;
    auto flush = [&] {
        if (!paragraph.isEmpty())
            html += QStringLiteral("<p>") + paragraph.toHtmlEscaped() + QStringLiteral("</p>");
        paragraph.clear();
    };
    auto closeList = [&] {
        if (inList)
            html += QStringLiteral("</ul>");
        inList = false;
    };
    for (const QString &raw : text.split(u'\n')) {
        // Trimming drops indentation and the CR of CRLF files, and also the space of a bare
        // marker, so "- " alone becomes paragraph text "-".
        const QString line = raw.trimmed();
        // Skipped before the empty-line test, so a comment inside a paragraph or list does not
        // split it.
        if (line.startsWith(QLatin1String("%%")))
            continue;
        if (line.isEmpty()) {
            flush();
            closeList();
        } else if (line.startsWith(QLatin1String("## "))) {
            flush();
            closeList();
            html += QStringLiteral("<h2>") + line.mid(3).toHtmlEscaped() + QStringLiteral("</h2>");
        } else if (line.startsWith(QLatin1String("# "))) {
            flush();
            closeList();
            html += QStringLiteral("<h1>") + line.mid(2).toHtmlEscaped() + QStringLiteral("</h1>");
        } else if (line.startsWith(QLatin1String("- "))) {
            flush();
            if (!inList)
                html += QStringLiteral("<ul>");
            inList = true;
            html += QStringLiteral("<li>") + line.mid(2).toHtmlEscaped() + QStringLiteral("</li>");
        } else {
            closeList();
            // Lines "Open the" and "file" become the one paragraph "Open the file"; flush escapes
            // it once as a whole.
            paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        }
    }
    // The text need not end with an empty line, so whatever is still open is written here.
    flush();
    closeList();
    return html + QStringLiteral("</body></html>");
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QGuiApplication, which picks its platform plugin when constructed;
    // offscreen needs no display. A non-empty value from the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted after QGuiApplication has removed its own options, such as -platform, from argc and
    // argv.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s HELP_TEXT OUTPUT_PDF\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString text = QString::fromUtf8(in.readAll());

    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setTitle(QStringLiteral("QOVA Ombrix Help"));
    writer.setCreator(QStringLiteral("QOVA Ombrix"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    writer.setResolution(300);

    QTextDocument doc;
    doc.setHtml(toHtml(text));
    doc.print(&writer);
    return QFile::exists(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
