#pragma once

#include "platform/XmlErrorScope.h"

#include <QFile>
#include <QString>

struct _xmlTextReader;

// Reads an XML file node by node without building the whole document, for files too big
// to hold in memory as a tree. The same rules as TXmlDocument: nothing from the network,
// no external entity or DTD, internal entities expanded within the same budget.
// Throws EPalvaneError ("EXmlError") when the file cannot be opened, is not well-formed
// or its entities expand too far.
class TXmlReader {
public:
    explicit TXmlReader(const QString& fileName);
    ~TXmlReader();
    TXmlReader(const TXmlReader&) = delete;
    TXmlReader& operator=(const TXmlReader&) = delete;

    // Moves to the next node in document order (an element's end comes as a node of its
    // own, an empty element has none); false at the end of the document.
    bool Read();

    int Depth() const;
    bool IsElement() const;
    bool IsEmptyElement() const;
    // A node as TXmlNode walks them: anything but an element's end and white-space-only
    // text.
    bool IsWalkable() const;
    // The local name of an element without a namespace; empty for anything else.
    QString PlainName() const;
    // The node's text content as TXmlNode::Text gives it (leading and trailing white
    // space removed). For an element, reads its whole subtree.
    QString Text();

    // Calls visit(index) for each walkable child of the element the reader is on, in
    // order, with the reader on that child; visit may read into the child. Ends on the
    // element's end.
    template <class Visit> void ForEachChild(Visit&& visit) {
        if (!IsElement() || IsEmptyElement())
            return;
        const int depth = Depth();
        int index = 0;
        while (Read() && Depth() > depth)
            if (Depth() == depth + 1 && IsWalkable())
                visit(index++);
    }

private:
    [[noreturn]] void Fail(const QString& reason);

    TXmlErrorScope m_errors; // first: it outlives the reader's own messages
    QString m_fileName;
    QFile m_file;
    _xmlTextReader* m_reader = nullptr;
    qsizetype m_budget;
};
