// What the management tests share: a fresh collection, the person at the
// screen replaced by FakeUi, and a few families and cocktails.
#pragma once

#include "controls/MyButton.h"
#include "data/DataModule.h"
#include "support/FakeUi.h"
#include "support/TestDataModule.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <QtTest>

inline void click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(control->width() / 2, control->height() / 2));
}

// Types text as the keyboard would, accents included.
inline void typeText(QWidget* control, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline QString familyName()
{
    return DM->IBFAMILLE->fieldByName("FAMILLE").asString();
}

inline QString cocktailName()
{
    return DM->IBRECETTES->fieldByName("DESCRIPTION").asString();
}

inline double selectedFamily()
{
    return DM->dxMemData->fieldByName("IDFamille").asFloat();
}

// Rows of a table, counted in the module's own transaction.
inline int count(TestDataModule& t, const QString& sql)
{
    return int(t.scalar(sql).toInt());
}

// Another copy of the program on the same collection changes it and
// commits, in a connection of its own.
inline void otherCopy(const QString& path, const QString& sql)
{
    db::Attachment other;
    other.connect(path, TempDatabase::user(), TempDatabase::password());
    db::Transaction tr;
    tr.start(other);
    db::Statement s(other, sql);
    s.execute(tr);
    tr.commit();
}
