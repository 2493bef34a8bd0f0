/*
 * Goes down one level of direct children per path segment; a path without segments gives the root
 * itself.
 */
#include "ui/node_path.h"

QObject* find_node(QObject* root, const QString& path) {
    QObject* node = root;
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!node) return nullptr;
        node = node->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    }
    return node;
}
