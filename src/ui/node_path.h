#pragma once
// Finds a node by a path of object names through direct children ("StatusBar/Margin/StatusRow"),
// the way layouts and tests name them.

#include <QObject>
#include <QString>

QObject* find_node(QObject* root, const QString& path);

template <class T>
T* find_node_as(QObject* root, const QString& path) {
    return qobject_cast<T*>(find_node(root, path));
}
