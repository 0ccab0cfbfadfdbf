#pragma once
// The fixed tree of the tag tree window: the instruction line, then "HTML Tags", "Attributes"
// and "ASP Tags" with their snippets. A right-click inserts a node's text exactly as it
// stands here; "#" marks where the user puts a quote.

#include <QString>

#include <vector>

namespace tw {

struct TagTreeNode {
    QString text;
    std::vector<TagTreeNode> children;
};

// The four top-level nodes, 219 nodes in all.
const std::vector<TagTreeNode>& TagTree();
// The nodes of `nodes` and of all their descendants.
int CountNodes(const std::vector<TagTreeNode>& nodes);

}  // namespace tw
