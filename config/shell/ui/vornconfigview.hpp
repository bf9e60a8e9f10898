// The view: an empty client area; everything is edited in the dialogs.
#pragma once

#include <QWidget>

namespace vcfg {

class CVornConfigView : public QWidget {
    Q_OBJECT

  public:
    explicit CVornConfigView(QWidget* parent = nullptr);
    ~CVornConfigView() override;
};

} // namespace vcfg
