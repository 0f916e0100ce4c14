// One column of a dataset's rows, read and written on the current row.
// Names are compared without regard to case everywhere they are looked up.
#pragma once

#include "toolkit/db/Value.h"

#include <QString>

namespace ds {

class DataSet;

enum class FieldType { String, SmallInt, Integer, Double, Date, DateTime, Memo, Blob };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;           // characters of a text field
    bool required = false;  // posting refuses a row where it has no value
    bool visible = true;    // shown by grids
    QString displayLabel;   // column title; the name when empty
    int displayWidth = 0;   // characters; 0 gives a width from the size
    bool calculated = false; // no stored value; never written
};

class Field {
public:
    Field(DataSet& dataSet, int index, FieldDef def) : dataSet_(dataSet), index_(index), def_(std::move(def)) {}

    DataSet& dataSet() const { return dataSet_; }
    int index() const { return index_; }
    const QString& name() const { return def_.name; }
    FieldType type() const { return def_.type; }
    int size() const { return def_.size; }
    bool required() const { return def_.required; }
    bool visible() const { return def_.visible; }
    bool calculated() const { return def_.calculated; }
    const QString& displayLabel() const { return def_.displayLabel; }
    QString displayName() const { return def_.displayLabel.isEmpty() ? def_.name : def_.displayLabel; }
    int displayWidth() const;
    bool isBlob() const { return def_.type == FieldType::Memo || def_.type == FieldType::Blob; }
    bool isText() const { return def_.type == FieldType::String || def_.type == FieldType::Memo; }

    // Whether the field can be written at all (dataset updatable, not calculated).
    bool canModify() const;
    // Whether a typed character may go into this field.
    bool isValidChar(QChar c) const;

    // Values of the current row. No value reads as 0, an empty text, an
    // invalid date or no bytes.
    bool isNull() const;
    db::Value value() const;
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const; // text as Windows-1252 bytes
    // As shown in a grid or a read-only box, and as edited in a box.
    QString displayText() const;
    QString editText() const { return asString(); }

    // Writes need the dataset in edit or insert state. An empty text or
    // empty bytes stores no value. Text is refused when a character has no
    // Windows-1252 byte.
    void setValue(const db::Value& v);
    void setAsString(const QString& s);
    void setAsInteger(qint64 v) { setValue(db::Value(v)); }
    void setAsFloat(double v) { setValue(db::Value(v)); }
    void setAsDate(const QDate& d) { setValue(db::Value(d)); }
    void setAsDateTime(const QDateTime& d);
    void setAsBytes(const QByteArray& b);
    void clear() { setValue(db::Value()); }

    // Brings a value of any kind to this field's type.
    db::Value convert(const db::Value& v) const;
    // Text of a value of this field as shown (dates in the short French form).
    QString format(const db::Value& v) const;

private:
    DataSet& dataSet_;
    int index_;
    FieldDef def_;
};

} // namespace ds
