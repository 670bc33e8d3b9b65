#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QWidget;

// A dialog of the program: OK gives 1, Cancel and the close box 2; no default button, so Enter acts only on
// the button that has the focus, and Escape does nothing. Shown in the centre of the screen.
class ModalForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit ModalForm(QWidget* parent = nullptr);

    void reject() override;

    // The strip along the bottom edge that holds the buttons.
    QWidget* Panel1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // A push button that closes the dialog with the given result and never acts as the default.
    QPushButton* makeButton(const QString& caption, int result);
    // A label at a fixed place that takes the size of its text every time the dialog is shown.
    QLabel* makeLabel(const QString& text, int left, int top);
    // The bottom strip of the given height, the buttons right-aligned in the given order, each with
    // 3 px of margin on every side, as tall as the strip leaves. A fill widget takes the rest of the
    // window with 3 px margins; without one the controls above keep the places they were given.
    void makeButtonPanel(int height, const QList<QPushButton*>& buttons, QWidget* fill = nullptr);

private:
    void centreOnScreen();

    QList<QLabel*> autoSizeLabels;
};
