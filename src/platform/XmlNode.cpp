/*
 * Wraps a borrowed libxml2 node pointer and reads it into Qt types. FirstChild and NextSibling
 * both go through FirstWalkable, so blank text nodes never appear, and ChildNodes is that same
 * walk collected into a vector. A null wrapper answers with empty or false results instead of
 * dereferencing.
 */
#include "platform/XmlNode.h"

#include <libxml/tree.h>

namespace {

// Only white-space-only text is skipped; comments, CDATA and non-blank text stay walkable.
bool IsWalkable(xmlNodePtr node) {
    return !(node->type == XML_TEXT_NODE && xmlIsBlankNode(node));
}

xmlNodePtr FirstWalkable(xmlNodePtr node) {
    while (node != nullptr && !IsWalkable(node))
        node = node->next;
    return node;
}

// Takes ownership: the libxml string is freed after copying, so only strings libxml allocated for
// the caller may come here, never a borrowed one such as m_node->name.
QString FromXml(xmlChar* text) {
    QString result = QString::fromUtf8(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return result;
}

} // namespace

bool TXmlNode::IsElement() const {
    return m_node != nullptr && m_node->type == XML_ELEMENT_NODE;
}

QString TXmlNode::Name() const {
    if (m_node == nullptr || m_node->name == nullptr)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(m_node->name));
}

TXmlNode TXmlNode::FirstChild() const {
    if (m_node == nullptr)
        return {};
    return TXmlNode(FirstWalkable(m_node->children));
}

TXmlNode TXmlNode::NextSibling() const {
    if (m_node == nullptr)
        return {};
    return TXmlNode(FirstWalkable(m_node->next));
}

std::vector<TXmlNode> TXmlNode::ChildNodes() const {
    std::vector<TXmlNode> nodes;
    for (TXmlNode child = FirstChild(); !child.IsNull(); child = child.NextSibling())
        nodes.push_back(child);
    return nodes;
}

QString TXmlNode::Attribute(const QString& name) const {
    if (!IsElement())
        return {};
    xmlChar* value =
        xmlGetProp(m_node, reinterpret_cast<const xmlChar*>(name.toUtf8().constData()));
    return value != nullptr ? FromXml(value) : QString();
}

bool TXmlNode::HasAttribute(const QString& name) const {
    return IsElement() &&
           xmlHasProp(m_node, reinterpret_cast<const xmlChar*>(name.toUtf8().constData())) !=
               nullptr;
}

QString TXmlNode::Text() const {
    if (m_node == nullptr)
        return {};
    xmlChar* content = xmlNodeGetContent(m_node);
    return content != nullptr ? FromXml(content).trimmed() : QString();
}
