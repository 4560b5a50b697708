#pragma once

#include "platform/Result.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <pugixml.hpp>
#include <variant>

namespace velmora {

// One step of a content path: a number selects the child element at that position (from 0),
// a text the first child element with that name.
using ContentStep = std::variant<int, QString>;
using ContentPath = QList<ContentStep>;

// Pure operations on the lesson trees: parsing and writing the files, merging the content and
// custom trees, path lookup and the edits of the custom tree. No files, no events.
class LessonTree {
public:
    LessonTree() = delete;

    // A parsed document with a root element, or the parser's error with its offset; a text
    // longer than kMaxXmlBytes or nested deeper than kMaxXmlDepth fails as well.
    static Result<std::shared_ptr<pugi::xml_document>> parse(const QString& text);
    // The line "<?xml version="1.0"?>", a line break and the tree.
    static QString serialize(const pugi::xml_document& doc);
    // A new custom tree: content with empty routines and lessons.
    static std::shared_ptr<pugi::xml_document> newCustom();
    // Gives a custom tree a content root with routines and lessons (creating what is missing).
    static void normalizeCustom(pugi::xml_document& custom);

    // Appends every child element of source's root, in order, to the root of target.
    static void appendChildren(pugi::xml_document& target, const pugi::xml_node& sourceRoot);
    // The content tree's lessons followed by copies of the custom lessons.
    static void merge(pugi::xml_document& merged, const pugi::xml_document& content,
                      const pugi::xml_document& custom);
    // The ids of the lessons under the root.
    static QSet<QString> lessonIds(const pugi::xml_document& doc);

    // The element the path leads to from the root, or a null node.
    static pugi::xml_node nodeAt(const pugi::xml_document& doc, const ContentPath& path);
    static int elementCount(const pugi::xml_node& node);
    static pugi::xml_node elementAt(const pugi::xml_node& node, int index);
    static QString attribute(const pugi::xml_node& node, const char* name);
    // An attribute read as a real number: 0 when absent or not a finite number ("nan", "inf").
    static double realNumber(const pugi::xml_node& node, const char* name);

    // Tempo overrides: removes them when bpm equals storedBpm, otherwise adds or updates one.
    static void setTempoOverride(pugi::xml_document& custom, const QString& id, double bpm,
                                 double storedBpm);
    // The override of routine id, if any; one that is not a finite number counts as none.
    static std::optional<double> tempoOverride(const pugi::xml_document& custom, const QString& id);
    static void addLesson(pugi::xml_document& custom, const QString& id, const QString& name);
    static void deleteLesson(pugi::xml_document& custom, int customIndex);
    // Inserts a copy of source with the given id before the routine at position, or at the
    // end when there is none there. False when there is no such custom lesson or no source.
    static bool addRoutine(pugi::xml_document& custom, int customIndex, int position,
                           const pugi::xml_node& source, const QString& id);
    static void deleteRoutine(pugi::xml_document& custom, int customIndex, int routineIndex);
    static pugi::xml_node customLessons(const pugi::xml_document& custom);
    static pugi::xml_node customRoutines(const pugi::xml_document& custom);
};

} // namespace velmora
