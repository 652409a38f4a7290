/*
 * Records an opened document in an XBEL list of recent files that other programs write too.
 * AddToRecentDocuments reads the list, hands its bytes to WithRecentDocument and replaces the file
 * with the result. WithRecentDocument opens no file: Parse turns the bytes into a Node tree,
 * Update changes or adds the entries for this document, and Serialize turns the tree back into
 * bytes. A list that does not parse is refused and stays as it is. If the file on disk changes
 * between reading and replacing, the whole round starts again, with three attempts in all.
 */
#include "window/DesktopRecent.h"

#include "base/NativeName.h"
#include "window/ShellRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <vector>

// A list that is not updated is no error the user sees; this says why when asked to.
Q_LOGGING_CATEGORY(lcRecent, "markreckon.recent", QtWarningMsg)

namespace Shell {
namespace {
const QString kBookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
const QString kOwner = QStringLiteral("http://freedesktop.org");

// Larger files are not touched: reading them would cost more memory than a list of documents is worth.
constexpr qint64 kMaxFileSize = 32 << 20;
// Bounds the nesting that Parse accepts: 64 open elements pass, a 65th inside them fails the
// parse. WriteNode calls itself once per level, so this bounds its stack use too.
constexpr int kMaxDepth = 64;

// The file as a tree, so that everything other programs wrote is written back as it was.
struct Node {
    enum Kind { Element, Text, CData, Comment, Instruction, Dtd };
    Kind kind = Element;
    QString name; // qualified element name, or the instruction's target
    // Lookups compare these rather than the qualified name, so an element is found whatever prefix
    // the file gave its namespace. An empty ns means no namespace.
    QString ns, local;
    std::vector<std::pair<QString, QString>> attributes; // namespace declarations first
    QString text;
    // Held by value: adding a child can move its siblings, and pointers to them or into them then
    // dangle.
    std::vector<Node> children;

    const QString* Attribute(const QString& qualified) const {
        for (const auto& [key, value] : attributes)
            if (key == qualified)
                return &value;
        return nullptr;
    }
    // An existing attribute keeps its position in the element; a new one goes to the end.
    void SetAttribute(const QString& qualified, const QString& value) {
        for (auto& [key, old] : attributes)
            if (key == qualified) {
                old = value;
                return;
            }
        attributes.emplace_back(qualified, value);
    }
    Node* Child(const QString& childNs, const QString& childLocal) {
        for (Node& c : children)
            if (c.kind == Element && c.ns == childNs && c.local == childLocal)
                return &c;
        return nullptr;
    }
};

Node TextNode(const QString& text) {
    Node n;
    n.kind = Node::Text;
    n.text = text;
    return n;
}

Node ElementNode(const QString& prefix, const QString& ns, const QString& local) {
    Node n;
    n.name = prefix.isEmpty() ? local : prefix + QLatin1Char(':') + local;
    n.ns = ns;
    n.local = local;
    return n;
}

// A document: what comes before, the root, what comes after.
struct Document {
    std::vector<Node> prolog;
    Node root;
    std::vector<Node> epilog;
};

// Builds the tree in one pass over the tokens. On false, doc may be partly filled and must not be
// used.
bool Parse(const QByteArray& bytes, Document& doc) {
    QXmlStreamReader reader(bytes);
    // The elements not yet closed, innermost last. The pointers stay valid because a vector of
    // children grows only while its owner is innermost, and then none of those children is on this
    // stack.
    std::vector<Node*> open;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        QXmlStreamReader::TokenType token = reader.readNext();
        Node n;
        switch (token) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
            continue;
        case QXmlStreamReader::Invalid:
            return false;
        case QXmlStreamReader::StartElement: {
            if (open.size() >= kMaxDepth || (open.empty() && haveRoot))
                return false;
            n.name = reader.qualifiedName().toString();
            n.ns = reader.namespaceUri().toString();
            n.local = reader.name().toString();
            // The reader reports namespace declarations apart from the other attributes. Stored as
            // plain xmlns attributes, they are written back like the rest, and Prefix can search
            // them.
            for (const QXmlStreamNamespaceDeclaration& d : reader.namespaceDeclarations())
                n.attributes.emplace_back(d.prefix().isEmpty()
                                              ? QStringLiteral("xmlns")
                                              : QStringLiteral("xmlns:") + d.prefix().toString(),
                                          d.namespaceUri().toString());
            for (const QXmlStreamAttribute& a : reader.attributes())
                n.attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
            Node* added;
            if (open.empty()) {
                doc.root = std::move(n);
                haveRoot = true;
                added = &doc.root;
            } else {
                open.back()->children.push_back(std::move(n));
                added = &open.back()->children.back();
            }
            open.push_back(added);
            // The element is already in the tree and n has been moved from, so it must not reach
            // the append below the switch.
            continue;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            continue;
        case QXmlStreamReader::Characters:
            // Kept as two kinds so that a CDATA section is written as one again and not as escaped
            // text.
            n.kind = reader.isCDATA() ? Node::CData : Node::Text;
            n.text = reader.text().toString();
            break;
        case QXmlStreamReader::Comment:
            n.kind = Node::Comment;
            n.text = reader.text().toString();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            n.kind = Node::Instruction;
            n.name = reader.processingInstructionTarget().toString();
            n.text = reader.processingInstructionData().toString();
            break;
        case QXmlStreamReader::DTD:
            n.kind = Node::Dtd;
            n.text = reader.text().toString();
            break;
        // The tree has no kind for an unresolved entity. Dropping it would lose something another
        // program wrote, so the parse fails instead.
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::NoToken:
            return false;
        }
        if (!open.empty())
            open.back()->children.push_back(std::move(n));
        else if (n.kind != Node::Text) // whitespace between the top-level parts is the writer's
            (haveRoot ? doc.epilog : doc.prolog).push_back(std::move(n));
    }
    return !reader.hasError() && haveRoot;
}

// XML allows no control characters but tab and line ends; the reader lets some pass in names.
// (A list in UTF-16 is left alone for the same reason: no program writes one.)
bool HasControlCharacters(const QByteArray& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return true;
    return false;
}

void WriteNode(QXmlStreamWriter& w, const Node& n) {
    switch (n.kind) {
    case Node::Element:
        // The qualified name is written as it stands, and ns is not consulted. A new element
        // therefore needs a prefix that the document declares, which is what Prefix provides.
        w.writeStartElement(n.name);
        for (const auto& [key, value] : n.attributes)
            w.writeAttribute(key, value);
        for (const Node& c : n.children)
            WriteNode(w, c);
        w.writeEndElement();
        break;
    case Node::Text:
        w.writeCharacters(n.text);
        break;
    case Node::CData:
        w.writeCDATA(n.text);
        break;
    case Node::Comment:
        w.writeComment(n.text);
        break;
    case Node::Instruction:
        w.writeProcessingInstruction(n.name, n.text);
        break;
    case Node::Dtd:
        w.writeDTD(n.text);
        break;
    }
}

// Indentation inside the root is already in the tree as text nodes, so the writer adds none. Parse
// dropped the whitespace between the top-level parts, which is why a line break is put before each
// of them here.
QByteArray Serialize(const Document& doc) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    for (const Node& n : doc.prolog) {
        w.writeCharacters(QStringLiteral("\n"));
        WriteNode(w, n);
    }
    w.writeCharacters(QStringLiteral("\n"));
    WriteNode(w, doc.root);
    for (const Node& n : doc.epilog) {
        w.writeCharacters(QStringLiteral("\n"));
        WriteNode(w, n);
    }
    w.writeEndDocument();
    return out;
}

// The prefix the root binds to ns; declared there when it is missing.
QString Prefix(Node& root, const QString& ns, const QString& wanted) {
    // A default xmlns binding does not count, as the caller wants a prefix. With xmlns:b bound to
    // ns, the result is "b", what follows the six characters of "xmlns:".
    for (const auto& [key, value] : root.attributes)
        if (key.startsWith(QLatin1String("xmlns:")) && value == ns)
            return key.mid(6);
    QString prefix = wanted;
    // A prefix already bound to another namespace must not be declared twice: if "mime" is taken,
    // "mime1" is tried, then "mime2".
    for (int i = 1; root.Attribute(QStringLiteral("xmlns:") + prefix); ++i)
        prefix = wanted + QString::number(i);
    root.attributes.emplace_back(QStringLiteral("xmlns:") + prefix, ns);
    return prefix;
}

// Appends child to parent, indented like the rest of the file, and returns it.
Node& Append(Node& parent, Node child, int depth) {
    // At depth 2 the child is indented by four spaces and the parent's closing tag by two.
    const QString indent = QStringLiteral("\n") + QString(2 * depth, QLatin1Char(' '));
    const QString closing = QStringLiteral("\n") + QString(2 * (depth - 1), QLatin1Char(' '));
    auto& kids = parent.children;
    bool trailing = !kids.empty() && kids.back().kind == Node::Text && kids.back().text.trimmed().isEmpty();
    // The last text node holds the indent of the closing tag, and the child goes in before it. A
    // parent without one gets it first, so an empty parent ends up as indent, child, closing
    // indent.
    if (!trailing)
        kids.push_back(TextNode(closing));
    kids.insert(kids.end() - 1, TextNode(indent));
    // The reference holds until parent gets its next child.
    return *kids.insert(kids.end() - 1, std::move(child));
}

// The file's URI. Bytes of the name that are no UTF-8 stay themselves, percent-encoded, where QUrl
// would write U+FFFD.
QString FileHref(const QString& path) {
    const QByteArray bytes = NativeName(path);
    if (bytes == path.toUtf8())
        return QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
    return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

bool SameDocument(const QString& href, const QString& path) {
    // Compared as text first, because a name that is not UTF-8 does not survive the way through
    // QUrl below.
    if (href == FileHref(QDir::cleanPath(path)))
        return true;
    QUrl url(href);
    return url.isLocalFile() && QDir::cleanPath(url.toLocalFile()) == QDir::cleanPath(path);
}

// Walks down from the root through bookmark, info, metadata and applications to this program's
// application entry, creating each level that is missing. Each step keeps a pointer into its
// parent's children, so nothing may be appended to a parent once a pointer to one of its children
// is in use.
void Update(Document& doc, const QString& path, const RecentApplication& app, const QString& stamp) {
    Node& root = doc.root;
    const QString bm = Prefix(root, kBookmarkNs, QStringLiteral("bookmark"));
    const QString mime = Prefix(root, kMimeNs, QStringLiteral("mime"));
    Node* bookmark = nullptr;
    // The loop runs to the end: if several bookmarks name the document, the last one is updated
    // and the others stay as they are.
    for (Node& c : root.children)
        if (c.kind == Node::Element && c.ns.isEmpty() && c.local == QLatin1String("bookmark") &&
            c.Attribute(QStringLiteral("href")) && SameDocument(*c.Attribute(QStringLiteral("href")), path))
            bookmark = &c;
    if (!bookmark) {
        Node fresh = ElementNode({}, {}, QStringLiteral("bookmark"));
        fresh.SetAttribute(QStringLiteral("href"), FileHref(path));
        fresh.SetAttribute(QStringLiteral("added"), stamp);
        bookmark = &Append(root, std::move(fresh), 1);
    }
    bookmark->SetAttribute(QStringLiteral("modified"), stamp);
    bookmark->SetAttribute(QStringLiteral("visited"), stamp);

    Node* info = bookmark->Child({}, QStringLiteral("info"));
    if (!info)
        info = &Append(*bookmark, ElementNode({}, {}, QStringLiteral("info")), 2);
    Node* metadata = nullptr;
    // An info element can hold metadata of several owners; only a block with this owner value is
    // used, and the others are left alone.
    for (Node& c : info->children)
        if (c.kind == Node::Element && c.local == QLatin1String("metadata") &&
            c.Attribute(QStringLiteral("owner")) && *c.Attribute(QStringLiteral("owner")) == kOwner)
            metadata = &c;
    if (!metadata) {
        Node fresh = ElementNode({}, {}, QStringLiteral("metadata"));
        fresh.SetAttribute(QStringLiteral("owner"), kOwner);
        metadata = &Append(*info, std::move(fresh), 3);
    }
    // A type that is already recorded stays, even if it differs from the one in app.
    if (!metadata->Child(kMimeNs, QStringLiteral("mime-type"))) {
        Node type = ElementNode(mime, kMimeNs, QStringLiteral("mime-type"));
        type.SetAttribute(QStringLiteral("type"), app.mimeType);
        Append(*metadata, std::move(type), 4);
    }
    // Looked up only after the mime-type was appended, since that append may move the children of
    // metadata.
    Node* apps = metadata->Child(kBookmarkNs, QStringLiteral("applications"));
    if (!apps)
        apps = &Append(*metadata, ElementNode(bm, kBookmarkNs, QStringLiteral("applications")), 4);
    Node* entry = nullptr;
    // Entries are told apart by program name, so those of other programs keep their own command
    // and count.
    for (Node& c : apps->children)
        if (c.kind == Node::Element && c.ns == kBookmarkNs && c.local == QLatin1String("application") &&
            c.Attribute(QStringLiteral("name")) && *c.Attribute(QStringLiteral("name")) == app.name)
            entry = &c;
    qint64 count = 0;
    if (!entry) {
        Node fresh = ElementNode(bm, kBookmarkNs, QStringLiteral("application"));
        fresh.SetAttribute(QStringLiteral("name"), app.name);
        entry = &Append(*apps, std::move(fresh), 5);
    } else if (const QString* old = entry->Attribute(QStringLiteral("count"))) {
        // Text that is no number reads as 0, and a negative count is raised to 0. A stored "7" is
        // thus written as "8", and a new entry starts at "1". The old value has to be read before
        // the attributes are set below.
        count = qMax<qint64>(0, old->toLongLong());
    }
    entry->SetAttribute(QStringLiteral("exec"), app.exec);
    entry->SetAttribute(QStringLiteral("modified"), stamp);
    entry->SetAttribute(QStringLiteral("count"), QString::number(qMin<qint64>(count + 1, 1'000'000'000)));
}

// Both namespaces are declared here under the prefixes that Update asks for, so Prefix finds them
// and adds nothing.
const char* const kEmptyXbel =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    "></xbel>";

// What is compared to notice that another program has written the list: existence, size and
// modification time.
struct Snapshot {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    bool operator==(const Snapshot&) const = default;
};

// A missing file gives the default values, so a list that is absent at both looks counts as
// unchanged. QFileInfo caches what it reads, hence a new one for each call.
Snapshot Look(const QString& path) {
    QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}
} // namespace

// Returns the whole new list, or nothing when the old one is too large, contains control
// characters, does not parse or has a root other than a plain xbel element. The caller must then
// keep its file.
std::optional<QByteArray> WithRecentDocument(const QByteArray& xbel, const QString& filePath,
                                             const RecentApplication& app, const QDateTime& now) {
    // An empty file holds nothing that could be lost.
    const QByteArray bytes = xbel.trimmed().isEmpty() ? QByteArray(kEmptyXbel) : xbel;
    Document doc;
    if (bytes.size() > kMaxFileSize || HasControlCharacters(bytes) || !Parse(bytes, doc) ||
        !doc.root.ns.isEmpty() || doc.root.local != QLatin1String("xbel"))
        return std::nullopt;
    // The href needs an absolute path, so a relative filePath is resolved against the current
    // directory. The time is written in UTC.
    Update(doc, QFileInfo(filePath).absoluteFilePath(), app, now.toUTC().toString(Qt::ISODateWithMs));
    QByteArray out = Serialize(doc);
    // Whatever slipped through the reader, the file is never replaced by one that does not read back.
    Document check;
    if (!Parse(out, check))
        return std::nullopt;
    return out;
}

// Returns true only after the new list has replaced the old one. Each failure is logged with its
// reason and reported as false.
bool AddToRecentDocuments(const QString& xbelPath, const QString& filePath, const RecentApplication& app,
                          const QDateTime& now) {
    if (xbelPath.isEmpty() || filePath.isEmpty()) {
        qCInfo(lcRecent, "not added: %s", xbelPath.isEmpty() ? "no list file" : "no document path");
        return false;
    }
    const QByteArray path = xbelPath.toUtf8();
    // Another program may write the file meanwhile; its change is read again rather than overwritten.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Taken before the read, so that a write falling between this look and the read still
        // shows at the second look.
        const Snapshot before = Look(xbelPath);
        QByteArray bytes;
        if (before.exists) {
            QFile file(xbelPath);
            if (before.size > kMaxFileSize) {
                qCInfo(lcRecent, "%s is left alone: %lld bytes, more than %lld", path.constData(),
                       static_cast<long long>(before.size), static_cast<long long>(kMaxFileSize));
                return false;
            }
            if (!file.open(QIODevice::ReadOnly)) {
                qCInfo(lcRecent, "cannot read %s: %s", path.constData(), qUtf8Printable(file.errorString()));
                return false;
            }
            // One byte more than the limit is requested: if the file has grown since the look, the
            // surplus byte makes WithRecentDocument refuse it, where a read cut off at the limit
            // could pass for the whole list.
            bytes = file.read(kMaxFileSize + 1);
            if (file.error() != QFileDevice::NoError) {
                qCInfo(lcRecent, "cannot read %s: %s", path.constData(), qUtf8Printable(file.errorString()));
                return false;
            }
        }
        // Without a list file, bytes is empty and the merge starts from kEmptyXbel.
        std::optional<QByteArray> merged = WithRecentDocument(bytes, filePath, app, now);
        if (!merged) {
            qCInfo(lcRecent, "%s is left alone: it does not read as an XBEL list", path.constData());
            return false;
        }
        const QByteArray& out = *merged;
        if (!QDir().mkpath(QFileInfo(xbelPath).absolutePath())) {
            qCInfo(lcRecent, "cannot create the folder %s",
                   qUtf8Printable(QFileInfo(xbelPath).absolutePath()));
            return false;
        }
        // QSaveFile writes to a temporary file and replaces the list only in commit, so every
        // return before that leaves the old list in place.
        QSaveFile save(xbelPath);
        if (!save.open(QIODevice::WriteOnly)) {
            qCInfo(lcRecent, "cannot write %s: %s", path.constData(), qUtf8Printable(save.errorString()));
            return false;
        }
        // The list tells which documents the user opened; a new file is the user's alone.
        if (!before.exists)
            save.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (save.write(out) != out.size()) {
            qCInfo(lcRecent, "cannot write %s: %s", path.constData(), qUtf8Printable(save.errorString()));
            return false;
        }
        // The merged bytes rest on a list that is no longer the one on disk. They are thrown away,
        // and the next round reads and merges the newer version.
        if (!(Look(xbelPath) == before)) {
            save.cancelWriting();
            continue;
        }
        if (!save.commit()) {
            qCInfo(lcRecent, "cannot replace %s: %s", path.constData(), qUtf8Printable(save.errorString()));
            return false;
        }
        return true;
    }
    qCInfo(lcRecent, "%s is left alone: another program kept changing it", path.constData());
    return false;
}

} // namespace Shell
