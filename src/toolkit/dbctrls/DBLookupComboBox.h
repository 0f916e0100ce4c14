// A drop-down choice bound to one field (the data field) whose values are
// keys into another dataset (the list): it shows the list's text for the key
// and writes the key of the entry the user picks.
//
// It keeps the list on the row of the key it shows: when it is set up, when
// the data field takes a value different from the one shown, and when the
// list is opened again, it locates that key in the list (unless the list
// already stands on it). When no row has the key, or the list is closed, it
// shows an empty text and the list does not move. When the list merely moves
// (someone else's navigation), it does not move it back.
#pragma once

#include "toolkit/dataset/FieldDataLink.h"
#include "toolkit/db/Value.h"

#include <memory>
#include <QComboBox>
#include <QElapsedTimer>
#include <vector>

namespace ds {
class DataSet;
class DataSource;
class Field;
} // namespace ds

namespace dbctrls {

class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    ~DBLookupComboBox() override;

    // The field that holds the key.
    void setDataSource(ds::DataSource* source);
    ds::DataSource* dataSource() const { return dataLink_.dataSource(); }
    void setDataField(const QString& name);
    const QString& dataField() const { return dataLink_.fieldName(); }

    // The list: its rows in their order, the key field matched against the
    // data field, the field whose text is shown.
    void setListSource(ds::DataSource* source);
    ds::DataSource* listSource() const;
    void setKeyField(const QString& name);
    const QString& keyField() const { return keyFieldName_; }
    void setListField(const QString& name);
    const QString& listField() const { return listFieldName_; }

    // Rows shown at once in the open list.
    void setDropDownRows(int rows) { setMaxVisibleItems(rows); }
    int dropDownRows() const { return maxVisibleItems(); }

    // A read-only box shows the key's text and never writes the data field.
    void setReadOnly(bool on) { dataLink_.setReadOnly(on); }
    bool readOnly() const { return dataLink_.readOnly(); }

    // The text shown, and the key it belongs to.
    const QString& text() const { return text_; }
    const db::Value& keyValue() const { return keyValue_; }

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class ListLink;
    friend class ListLink;

    ds::DataSet* listDataSet() const;
    ds::Field* listKey() const;
    ds::Field* listText() const;
    db::Value dataValue() const;

    void dataChanged();
    void listOpenedOrClosed();
    void listChanged();
    void followDataField();
    void locateKey();
    void updateText();

    int rowOfKey(const db::Value& key) const;
    void selectRow(int row);
    void selectKey(const db::Value& key);
    void stepBy(int rows);
    void search(const QString& typed);
    void fillItems();
    void itemActivated(int index);

    ds::FieldDataLink dataLink_;
    std::unique_ptr<ListLink> listLink_;
    QString keyFieldName_;
    QString listFieldName_;
    db::Value keyValue_;              // the data field's value as last taken up
    QString text_;                    // the list's text for keyValue_, or empty
    std::vector<db::Value> itemKeys_; // keys of the open list's entries
    QString search_;                  // letters typed in a row
    QElapsedTimer searchTimer_;
    bool locating_ = false;
};

} // namespace dbctrls
