// A prepared report: its page set-up and its pages. It is a plain value;
// rich texts are shared, read-only, between the pages that show them.
#pragma once

#include "toolkit/bands/Page.h"
#include "toolkit/bands/PageSetup.h"
#include "toolkit/ui/PageSource.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace bands {

class Document : public ui::PageSource {
public:
    Document(const PageSetup& setup, const QString& title) : setup_(setup), title_(title) {}

    const PageSetup& setup() const { return setup_; }
    std::vector<Page>& pages() { return pages_; }
    const std::vector<Page>& pages() const { return pages_; }
    const Page& page(int index) const { return pages_.at(size_t(index)); }

    int pageCount() const override { return int(pages_.size()); }
    QSizeF pageSize(int) const override { return setup_.paper; }
    void paintPage(QPainter& painter, int index, const QRectF& target) const override;
    QString title() const override { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    // Notes that the band anchored under `key` starts on page `pageNumber`
    // (from 1); the first page noted for a key stays.
    void setAnchor(const QString& key, int pageNumber)
    {
        if (!anchors_.contains(key)) anchors_.insert(key, pageNumber);
    }
    // The page noted for `key`, or 0.
    int anchorPage(const QString& key) const { return anchors_.value(key, 0); }
    // Gives every page reference its page number (nothing for a key no
    // band was anchored under) and its width.
    void resolvePageReferences();
    // Decoded pictures are kept up to a budget of bytes; past it, a picture
    // that came from a JPEG keeps only its bytes and is decoded again each
    // time its page is painted, so that a booklet of a thousand photos does
    // not hold a thousand decoded images. Called as each picture is placed.
    void holdPicture(PictureItem& item);
    static constexpr qint64 kDecodedPictureBudget = qint64(96) << 20;
    void setPictureBudget(qint64 bytes) { pictureBudget_ = bytes; }
    qint64 decodedPictureBytes() const { return decodedBytes_; }

    std::unique_ptr<ui::PageSource> clone() const override
    {
        return std::make_unique<Document>(*this);
    }

private:
    PageSetup setup_;
    QString title_;
    std::vector<Page> pages_;
    QHash<QString, int> anchors_;
    qint64 pictureBudget_ = kDecodedPictureBudget;
    qint64 decodedBytes_ = 0;
    QSet<qint64> held_; // images counted, shared by the items that show them
};

} // namespace bands
