#pragma once
// The browser window: the maker's web page inside the program, with an address box that
// remembers the places visited. Built only when Qt WebEngine is there; otherwise the menu
// opens the address in the desktop's browser.

#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QWebEngineView>

#include "shell/program_settings.h"
#include "shell/ui/ui_support.h"

namespace kovu3 {

class frmBrowser final : public MdiForm {
    Q_OBJECT
  public:
    frmBrowser(const ProgramSettings& settings, QWidget* parent = nullptr);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Navigate(const QString& address);
    void NavigationDone(bool ok);
    void Tick();

    // The controls; the names after them are their objectNames.
    QWidget* addressArea_;     // picAddress
    QLabel* addressLabel_;     // lblAddress
    QComboBox* address_;       // cboAddress
    QWebEngineView* browser_;  // brwWebBrowser
    QTimer* timer_;            // timTimer
    bool busy_ = false;
    QString navigating_;  // the address asked for and not yet reached
};

}  // namespace kovu3
