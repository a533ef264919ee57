#pragma once

#include <QString>

#include <vector>

struct _xmlNode;

// A node of a loaded TXmlDocument; valid while the document lives. A null node stands
// for "none" (a missing child, a path that selects nothing). White-space-only text
// between elements is not a node: the walk steps over it.
class TXmlNode {
public:
    TXmlNode() = default;
    explicit TXmlNode(_xmlNode* node) : m_node(node) {}

    bool IsNull() const { return m_node == nullptr; }
    bool IsElement() const;
    QString Name() const;

    TXmlNode FirstChild() const;
    TXmlNode NextSibling() const;
    // The child nodes in document order.
    std::vector<TXmlNode> ChildNodes() const;

    // An attribute's value, or the empty text when the attribute is missing.
    QString Attribute(const QString& name) const;
    bool HasAttribute(const QString& name) const;

    // The text content with leading and trailing white space removed.
    QString Text() const;

    _xmlNode* Handle() const { return m_node; }

private:
    _xmlNode* m_node = nullptr;
};
