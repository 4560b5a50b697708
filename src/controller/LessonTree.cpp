/*
 * Parses, writes and edits pugixml trees of lessons and routines, with a null node standing for
 * what is not found. A custom tree keeps its lessons and its tempo overrides in two containers
 * under the root, which normalizeCustom creates and the edit functions look up again on each call.
 * merge builds a combined tree out of copies, so an edit of the custom tree shows there only after
 * the next merge. Positions count element children from 0 and skip text and comments.
 */
#include "controller/LessonTree.h"

#include "controller/ContentTunables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace velmora {

namespace {
QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// The deepest element's level below the document (the root is 1), without recursion.
int depth(const pugi::xml_document& doc) {
    int deepest = 0;
    int level = 0;
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (node.type() == pugi::node_element)
            deepest = std::max(deepest, level + 1);
        if (node.first_child()) {
            node = node.first_child();
            ++level;
            continue;
        }
        // With no child to enter, climb until a node has a next sibling. For a root a holding only
        // b, level goes from 0 to 1 and deepest becomes 2; climbing from b passes a and reaches
        // the document, which ends the walk.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --level;
            if (node == doc)
                return deepest;
        }
        if (node)
            node = node.next_sibling();
    }
    return deepest;
}
} // namespace

Result<std::shared_ptr<pugi::xml_document>> LessonTree::parse(const QString& text) {
    using R = Result<std::shared_ptr<pugi::xml_document>>;
    auto doc = std::make_shared<pugi::xml_document>();
    const QByteArray bytes = utf8(text);
    // The limit applies to UTF-8 bytes, not characters, and is checked before any parsing.
    if (bytes.size() > content::kMaxXmlBytes)
        return R::failure(QStringLiteral("longer than %1 bytes").arg(content::kMaxXmlBytes));
    // load_buffer works on its own copy, so bytes may go out of scope while the document lives on.
    // The default options leave out comments, the declaration and whitespace-only text.
    const pugi::xml_parse_result result = doc->load_buffer(
        bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        return Result<std::shared_ptr<pugi::xml_document>>::failure(
            QStringLiteral("%1 at offset %2")
                .arg(QString::fromUtf8(result.description()))
                .arg(result.offset));
    if (!doc->document_element())
        return Result<std::shared_ptr<pugi::xml_document>>::failure(
            QStringLiteral("no root element"));
    if (depth(*doc) > content::kMaxXmlDepth)
        return R::failure(
            QStringLiteral("elements nested deeper than %1").arg(content::kMaxXmlDepth));
    return Result<std::shared_ptr<pugi::xml_document>>::success(std::move(doc));
}

QString LessonTree::serialize(const pugi::xml_document& doc) {
    std::ostringstream out;
    // pugixml would otherwise write a declaration of its own after the fixed first line added
    // below.
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return QStringLiteral("<?xml version=\"1.0\"?>\n") + QString::fromStdString(out.str());
}

std::shared_ptr<pugi::xml_document> LessonTree::newCustom() {
    auto doc = std::make_shared<pugi::xml_document>();
    normalizeCustom(*doc);
    return doc;
}

// Keeps whatever is already there, so calling it again changes nothing. On an empty document it
// builds the whole skeleton, which is how newCustom uses it.
void LessonTree::normalizeCustom(pugi::xml_document& custom) {
    pugi::xml_node root = custom.document_element();
    if (!root)
        root = custom.append_child("content");
    if (!root.child("routines"))
        root.append_child("routines");
    if (!root.child("lessons"))
        root.append_child("lessons");
}

void LessonTree::appendChildren(pugi::xml_document& target, const pugi::xml_node& sourceRoot) {
    pugi::xml_node root = target.document_element();
    if (!root)
        return;
    for (pugi::xml_node child : sourceRoot.children()) {
        if (child.type() == pugi::node_element)
            root.append_copy(child);
    }
}

void LessonTree::merge(pugi::xml_document& merged, const pugi::xml_document& content,
                       const pugi::xml_document& custom) {
    // Nodes taken from merged earlier become invalid here.
    merged.reset();
    if (pugi::xml_node root = content.document_element())
        merged.append_copy(root);
    else
        merged.append_child("content");
    pugi::xml_node mergedRoot = merged.document_element();
    // The copies go behind everything the content root holds: with 3 elements there, the first
    // custom lesson becomes element 3 of the merged root.
    for (pugi::xml_node lesson : customLessons(custom).children("lesson"))
        mergedRoot.append_copy(lesson);
}

QSet<QString> LessonTree::lessonIds(const pugi::xml_document& doc) {
    QSet<QString> ids;
    for (pugi::xml_node lesson : doc.document_element().children("lesson"))
        ids.insert(attribute(lesson, "id"));
    return ids;
}

// An empty path gives the root itself. The path 2, 0 leads to the third element under the root and
// then to the first element inside it.
pugi::xml_node LessonTree::nodeAt(const pugi::xml_document& doc, const ContentPath& path) {
    pugi::xml_node node = doc.document_element();
    for (const ContentStep& step : path) {
        if (!node)
            return {};
        if (const int* index = std::get_if<int>(&step)) {
            node = elementAt(node, *index);
        } else {
            const QByteArray name = std::get<QString>(step).toUtf8();
            node = node.child(name.constData());
        }
    }
    return node;
}

int LessonTree::elementCount(const pugi::xml_node& node) {
    int count = 0;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element)
            ++count;
    }
    return count;
}

pugi::xml_node LessonTree::elementAt(const pugi::xml_node& node, int index) {
    if (index < 0)
        return {};
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        // The index counts down per element: starting at 1, the first element sees 1 and leaves 0,
        // the second sees 0 and is returned.
        if (index-- == 0)
            return child;
    }
    return {};
}

QString LessonTree::attribute(const pugi::xml_node& node, const char* name) {
    return QString::fromUtf8(node.attribute(name).value());
}

double LessonTree::realNumber(const pugi::xml_node& node, const char* name) {
    const double value = attribute(node, name).toDouble();
    return std::isfinite(value) ? value : 0.0;
}

pugi::xml_node LessonTree::customLessons(const pugi::xml_document& custom) {
    return custom.document_element().child("lessons");
}

pugi::xml_node LessonTree::customRoutines(const pugi::xml_document& custom) {
    return custom.document_element().child("routines");
}

void LessonTree::setTempoOverride(pugi::xml_document& custom, const QString& id, double bpm,
                                  double storedBpm) {
    pugi::xml_node routines = customRoutines(custom);
    if (!routines)
        return;
    const QByteArray key = id.toUtf8();
    // QString::number keeps six significant digits, so 92.123456 is stored as 92.1235.
    const QByteArray tempo = QString::number(bpm).toUtf8();
    // Within this tolerance the routine is back at its stored tempo and needs no override. The
    // loop goes through all children, so duplicates are removed too.
    if (std::abs(bpm - storedBpm) < 1e-9) {
        for (pugi::xml_node node = routines.first_child(); node;) {
            // Fetched first, because remove_child destroys the node it would be read from.
            pugi::xml_node next = node.next_sibling();
            if (std::strcmp(node.attribute("id").value(), key.constData()) == 0)
                routines.remove_child(node);
            node = next;
        }
        return;
    }
    pugi::xml_node existing = routines.find_child_by_attribute("routine", "id", key.constData());
    if (!existing) {
        existing = routines.append_child("routine");
        existing.append_attribute("id") = key.constData();
        existing.append_attribute("bpm") = tempo.constData();
        return;
    }
    // Assigning to a null attribute does nothing, so the attribute has to exist first.
    if (!existing.attribute("bpm"))
        existing.append_attribute("bpm");
    existing.attribute("bpm") = tempo.constData();
}

std::optional<double> LessonTree::tempoOverride(const pugi::xml_document& custom,
                                                const QString& id) {
    const QByteArray key = id.toUtf8();
    pugi::xml_node node =
        customRoutines(custom).find_child_by_attribute("routine", "id", key.constData());
    if (!node)
        return std::nullopt;
    const double bpm = attribute(node, "bpm").toDouble();
    if (!std::isfinite(bpm))
        return std::nullopt;
    return bpm;
}

void LessonTree::addLesson(pugi::xml_document& custom, const QString& id, const QString& name) {
    pugi::xml_node lesson = customLessons(custom).append_child("lesson");
    lesson.append_attribute("id") = id.toUtf8().constData();
    lesson.append_attribute("name") = name.toUtf8().constData();
}

// customIndex counts within the custom tree, not the merged one. An index out of range removes
// nothing.
void LessonTree::deleteLesson(pugi::xml_document& custom, int customIndex) {
    pugi::xml_node lessons = customLessons(custom);
    if (pugi::xml_node lesson = elementAt(lessons, customIndex))
        lessons.remove_child(lesson);
}

bool LessonTree::addRoutine(pugi::xml_document& custom, int customIndex, int position,
                            const pugi::xml_node& source, const QString& id) {
    pugi::xml_node lesson = elementAt(customLessons(custom), customIndex);
    if (!lesson || !source)
        return false;
    // With 3 routines, position 1 puts the copy at 1 and moves the old one to 2; position 3 finds
    // none, so the copy goes last.
    const pugi::xml_node before = elementAt(lesson, position);
    pugi::xml_node copy =
        before ? lesson.insert_copy_before(source, before) : lesson.append_copy(source);
    // The copy brings along the source's id if it has one; it is overwritten so that the copy goes
    // by the given id.
    if (!copy.attribute("id"))
        copy.append_attribute("id");
    copy.attribute("id") = id.toUtf8().constData();
    return true;
}

void LessonTree::deleteRoutine(pugi::xml_document& custom, int customIndex, int routineIndex) {
    // A lesson that is not found is passed on as a null node, which has no children, so nothing is
    // removed.
    pugi::xml_node lesson = elementAt(customLessons(custom), customIndex);
    if (pugi::xml_node routine = elementAt(lesson, routineIndex))
        lesson.remove_child(routine);
}

} // namespace velmora
