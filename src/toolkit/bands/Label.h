// A fixed text in a band (its caption), which onPrint may change. Word wrap
// is on.
#pragma once

#include "toolkit/bands/TextElement.h"

namespace bands {

class Label : public TextElement {
    Q_OBJECT
public:
    explicit Label(Band* band);

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }

protected:
    QString text(const PrintContext& context) const override;

private:
    QString caption_;
};

} // namespace bands
