#pragma once
// What the workbook reader's parts share: the streaming parse of a part
// through libxml2's SAX2 interface, and the small readers of attribute and
// cell texts. Internal to the spreadsheet code.
#include <QString>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include <QFile>

namespace xlsxxml {

// The integer value of a text: optional leading blanks and a sign, then the
// digits up to the first other character; clamped to the 32-bit range.
int intValue(const char *p, size_t n);
int intValue(const std::string &s);
int intValue(const QString &s);

// "_xHHHH_" escapes of characters XML cannot hold, read back.
QString decodeEscapes(const QString &s);
// UTF-8 text of a part as a string, escapes decoded.
QString textOf(const std::string &utf8);

// Logs that a malformed part was read with its faults repaired.
void logRepaired(const QString &path, int line);

// Streams one part through libxml2's SAX2 interface: no DTD, no entities but
// the predefined ones, no network. `Handler` gets start/end/characters.
//
// Malformed markup is repaired where the parser can (a stray "&" is dropped,
// a mismatched end tag closes the element open), and the repair is logged;
// the read fails when nothing can be made of the part: no root element, a
// part that breaks off before its root element ends, a parse the parser
// itself gives up on, or a document type or entity declaration.
template <typename Handler>
bool streamPart(const QString &path, Handler &h, QString *error)
{
    struct Ctx {
        Handler *h = nullptr;
        xmlParserCtxtPtr ctxt = nullptr;
        QString refusal;    // a declaration that is not read: the read fails
        QString firstError; // the first fault the parser met
        int firstErrorLine = 0;
        bool stoppedByUs = false;
        bool sawRoot = false;
        bool rootEnded = false;
        bool documentEnded = false; // the parser went through to the end
        int depth = 0;
    } ctx;
    ctx.h = &h;

    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = [](void *p, const xmlChar *local, const xmlChar *, const xmlChar *, int, const xmlChar **,
                            int nAttrs, int, const xmlChar **attrs) {
        auto *c = static_cast<Ctx *>(p);
        if (c->rootEnded)
            return; // content after the root element: not part of the document
        c->sawRoot = true;
        ++c->depth;
        if (!c->h->start(reinterpret_cast<const char *>(local), nAttrs, reinterpret_cast<const char **>(attrs))) {
            c->stoppedByUs = true;
            xmlStopParser(c->ctxt);
        }
    };
    sax.endElementNs = [](void *p, const xmlChar *local, const xmlChar *, const xmlChar *) {
        auto *c = static_cast<Ctx *>(p);
        if (c->rootEnded || c->depth <= 0)
            return;
        if (--c->depth == 0)
            c->rootEnded = true;
        if (!c->h->end(reinterpret_cast<const char *>(local))) {
            c->stoppedByUs = true;
            xmlStopParser(c->ctxt);
        }
    };
    sax.characters = [](void *p, const xmlChar *text, int len) {
        auto *c = static_cast<Ctx *>(p);
        if (c->depth > 0)
            c->h->text(reinterpret_cast<const char *>(text), size_t(len));
    };
    sax.cdataBlock = sax.characters;
    sax.endDocument = [](void *p) { static_cast<Ctx *>(p)->documentEnded = true; };
    sax.internalSubset = [](void *p, const xmlChar *, const xmlChar *, const xmlChar *) {
        auto *c = static_cast<Ctx *>(p);
        c->refusal = QStringLiteral("Document type declarations are not read");
        xmlStopParser(c->ctxt);
    };
    sax.entityDecl = [](void *p, const xmlChar *, int, const xmlChar *, const xmlChar *, xmlChar *) {
        auto *c = static_cast<Ctx *>(p);
        c->refusal = QStringLiteral("Entity declarations are not read");
        xmlStopParser(c->ctxt);
    };
    sax.serror = [](void *p, xmlErrorPtr err) {
        auto *c = static_cast<Ctx *>(p);
        if (c->firstError.isEmpty() && err && err->level >= XML_ERR_ERROR) {
            c->firstError = QString::fromUtf8(err->message ? err->message : "XML error").trimmed();
            c->firstErrorLine = err->line;
        }
    };

    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (path.isEmpty() || fd < 0) {
        if (error)
            *error = QStringLiteral("Cannot open %1").arg(path);
        return false;
    }
    // Pulls the part from the file as the parser needs it.
    struct Source {
        int fd;
        bool failed = false;
    } src{fd};
    ctx.ctxt = xmlCreateIOParserCtxt(
        &sax, &ctx,
        [](void *p, char *buf, int len) -> int {
            auto *s = static_cast<Source *>(p);
            for (;;) {
                const ssize_t n = ::read(s->fd, buf, size_t(len));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    s->failed = true;
                return n < 0 ? -1 : int(n);
            }
        },
        nullptr, &src, XML_CHAR_ENCODING_NONE);
    if (!ctx.ctxt) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("Cannot read %1").arg(path);
        return false;
    }
    xmlCtxtUseOptions(ctx.ctxt, XML_PARSE_NONET | XML_PARSE_RECOVER);
    xmlParseDocument(ctx.ctxt);
    const bool wellFormed = ctx.ctxt->wellFormed != 0;
    xmlFreeParserCtxt(ctx.ctxt);
    ::close(fd);

    QString failure;
    if (src.failed)
        failure = QStringLiteral("Cannot read %1").arg(path);
    else if (!ctx.refusal.isEmpty())
        failure = ctx.refusal;
    else if (ctx.stoppedByUs)
        ; // the handler has what it wanted
    else if (!ctx.sawRoot || !ctx.rootEnded || !ctx.documentEnded)
        failure = ctx.firstError.isEmpty() ? QStringLiteral("Malformed XML") : ctx.firstError;
    if (!failure.isEmpty()) {
        if (error)
            *error = failure + QStringLiteral(" in ") + path;
        return false;
    }
    if (!wellFormed || !ctx.firstError.isEmpty())
        logRepaired(path, ctx.firstErrorLine);
    return true;
}

} // namespace xlsxxml
