// The lookup box: following the data field, keeping the list on the shown key,
// and the ways the user picks a key (the open list, Up and Down, typing).
#include "toolkit/dbctrls/DBLookupComboBox.h"

#include "toolkit/dataset/DataLink.h"
#include "toolkit/dataset/DataSet.h"
#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/Field.h"
#include "toolkit/dbctrls/TypedText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace dbctrls {

namespace {

constexpr int kFetchBlock = 1000;

bool isNumber(const db::Value& v)
{
    return std::holds_alternative<qint64>(v.storage()) ||
           std::holds_alternative<double>(v.storage());
}

// Keys of different field types (a double data field, a small-integer list
// key) compare by number.
bool sameKey(const db::Value& a, const db::Value& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (isNumber(a) && isNumber(b)) return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

// The application's style, except that the list drops down below the box
// with the rows the box asks for: styles that open it as a menu over the box
// (Fusion among them) ignore the row count and fill the screen.
class ListBelowStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QStyle* listBelowStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new ListBelowStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

} // namespace

// Tells the box what the list dataset does.
class DBLookupComboBox::ListLink : public ds::DataLink {
public:
    explicit ListLink(DBLookupComboBox& box) : box_(box) {}

protected:
    void activeChanged() override { box_.listOpenedOrClosed(); }
    void dataSetChanged() override { box_.listChanged(); }
    void dataSetScrolled() override { box_.listChanged(); }
    // A field being typed into is not the list's text until the row is stored.
    void recordChanged(ds::Field*) override {}

private:
    DBLookupComboBox& box_;
};

DBLookupComboBox::DBLookupComboBox(QWidget* parent)
    : QComboBox(parent), listLink_(std::make_unique<ListLink>(*this))
{
    dataLink_.onDataChange = [this] { dataChanged(); };
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::itemActivated);
    setStyle(listBelowStyle());
}

DBLookupComboBox::~DBLookupComboBox()
{
    dataLink_.onDataChange = nullptr;
    listLink_.reset();
}

void DBLookupComboBox::setDataSource(ds::DataSource* source)
{
    dataLink_.setDataSource(source);
}

void DBLookupComboBox::setDataField(const QString& name)
{
    dataLink_.setFieldName(name);
}

void DBLookupComboBox::setListSource(ds::DataSource* source)
{
    listLink_->setDataSource(source); // tells listOpenedOrClosed
}

ds::DataSource* DBLookupComboBox::listSource() const
{
    return listLink_->dataSource();
}

void DBLookupComboBox::setKeyField(const QString& name)
{
    keyFieldName_ = name;
    followDataField();
}

void DBLookupComboBox::setListField(const QString& name)
{
    listFieldName_ = name;
    followDataField();
}

ds::DataSet* DBLookupComboBox::listDataSet() const
{
    ds::DataSet* list = listLink_->dataSet();
    return list && list->active() ? list : nullptr;
}

ds::Field* DBLookupComboBox::listKey() const
{
    ds::DataSet* list = listDataSet();
    return list && !keyFieldName_.isEmpty() ? list->findField(keyFieldName_) : nullptr;
}

ds::Field* DBLookupComboBox::listText() const
{
    ds::DataSet* list = listDataSet();
    return list && !listFieldName_.isEmpty() ? list->findField(listFieldName_) : nullptr;
}

db::Value DBLookupComboBox::dataValue() const
{
    const ds::Field* f = dataLink_.field();
    return f ? f->value() : db::Value();
}

void DBLookupComboBox::dataChanged()
{
    // The data row changes for many reasons; only a new key counts.
    const db::Value value = dataValue();
    if (sameKey(value, keyValue_)) return;
    keyValue_ = value;
    locateKey();
}

void DBLookupComboBox::listOpenedOrClosed()
{
    itemKeys_.clear();
    followDataField();
}

void DBLookupComboBox::followDataField()
{
    keyValue_ = dataValue();
    locateKey();
}

void DBLookupComboBox::listChanged()
{
    updateText();
}

void DBLookupComboBox::locateKey()
{
    ds::DataSet* list = listDataSet();
    ds::Field* key = listKey();
    // A list being edited is left alone: locating would store or drop the
    // row someone is typing.
    if (!locating_ && list && key && listText() && !keyValue_.isNull() && !list->editing()) {
        const bool there = !list->isEmpty() && sameKey(key->value(), keyValue_);
        if (!there) {
            // The locate tells the list's links, this box among them.
            locating_ = true;
            auto done = qScopeGuard([this] { locating_ = false; });
            list->locate(key->name(), keyValue_);
        }
    }
    updateText();
}

void DBLookupComboBox::updateText()
{
    QString shown;
    ds::DataSet* list = listDataSet();
    ds::Field* key = listKey();
    ds::Field* name = listText();
    if (list && key && name && !keyValue_.isNull()) {
        if (!list->isEmpty() && sameKey(key->value(), keyValue_)) {
            shown = name->displayText();
        } else {
            // The list stands elsewhere: its rows read so far may hold the key.
            for (int row = 0; row < list->rowCount(); ++row)
                if (sameKey(list->valueAt(row, *key), keyValue_)) {
                    shown = name->format(list->valueAt(row, *name));
                    break;
                }
        }
    }
    if (shown != text_) {
        text_ = shown;
        update();
    }
}

int DBLookupComboBox::rowOfKey(const db::Value& value) const
{
    ds::DataSet* list = listDataSet();
    ds::Field* key = listKey();
    if (!list || !key || value.isNull()) return -1;
    for (int row = 0;; ++row) {
        if (row >= list->rowCount() && list->fetchMore(kFetchBlock) == 0) return -1;
        if (sameKey(list->valueAt(row, *key), value)) return row;
    }
}

void DBLookupComboBox::selectRow(int row)
{
    ds::DataSet* list = listDataSet();
    ds::Field* key = listKey();
    if (list && key && row >= 0 && row < list->rowCount()) selectKey(list->valueAt(row, *key));
}

void DBLookupComboBox::selectKey(const db::Value& value)
{
    ds::Field* f = dataLink_.field();
    if (!f || dataLink_.readOnly() || !dataLink_.edit()) return;
    // The new value comes back through the data link, which moves the list.
    f->setValue(value);
}

void DBLookupComboBox::stepBy(int rows)
{
    ds::DataSet* list = listDataSet();
    if (!list || list->isEmpty()) return;
    const int row = rowOfKey(keyValue_);
    int target = row < 0 ? 0 : row + rows;
    if (target < 0) return;
    if (target >= list->rowCount()) list->fetchMore(kFetchBlock);
    if (target < list->rowCount() && target != row) selectRow(target);
}

void DBLookupComboBox::search(const QString& typed)
{
    ds::DataSet* list = listDataSet();
    ds::Field* name = listText();
    if (!list || !name) return;
    if (!searchTimer_.isValid() || searchTimer_.elapsed() > QApplication::keyboardInputInterval())
        search_.clear();
    searchTimer_.start();
    const QString wanted = search_ + typed;
    for (int row = 0;; ++row) {
        if (row >= list->rowCount() && list->fetchMore(kFetchBlock) == 0)
            return; // no name begins so: the letter is not taken
        if (name->format(list->valueAt(row, *name)).startsWith(wanted, Qt::CaseInsensitive)) {
            search_ = wanted;
            selectRow(row);
            return;
        }
    }
}

void DBLookupComboBox::fillItems()
{
    clear();
    itemKeys_.clear();
    ds::DataSet* list = listDataSet();
    ds::Field* key = listKey();
    ds::Field* name = listText();
    if (!list || !key || !name) return;
    while (list->fetchMore(kFetchBlock) > 0) {
    }
    QStringList names;
    names.reserve(list->rowCount());
    itemKeys_.reserve(size_t(list->rowCount()));
    for (int row = 0; row < list->rowCount(); ++row) {
        names.append(name->format(list->valueAt(row, *name)));
        itemKeys_.push_back(list->valueAt(row, *key));
    }
    addItems(names);
}

void DBLookupComboBox::showPopup()
{
    if (dataLink_.readOnly() || !listDataSet()) return;
    // The list may have changed since it was last shown.
    fillItems();
    setCurrentIndex(rowOfKey(keyValue_));
    QComboBox::showPopup();
}

void DBLookupComboBox::itemActivated(int index)
{
    if (index >= 0 && index < int(itemKeys_.size())) selectKey(itemKeys_[size_t(index)]);
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt) break; // Alt+Up and Alt+Down open the list
        search_.clear();
        stepBy(event->key() == Qt::Key_Up ? -1 : 1);
        event->accept();
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The closed list does not page; QComboBox would change its own
        // entry without writing the key.
        event->accept();
        return;
    case Qt::Key_Backspace:
        search_.clear();
        event->accept();
        return;
    default:
        break;
    }
    // Space opens the list unless it continues a name being typed.
    if (isTypedText(event) && (event->text() != QStringLiteral(" ") || !search_.isEmpty())) {
        search(event->text());
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DBLookupComboBox::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls what holds the box; it never changes the key.
    event->ignore();
}

void DBLookupComboBox::focusOutEvent(QFocusEvent* event)
{
    search_.clear();
    QComboBox::focusOutEvent(event);
}

void DBLookupComboBox::paintEvent(QPaintEvent*)
{
    // The box shows the key's text, whatever entry the drop-down holds.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = text_;
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace dbctrls
