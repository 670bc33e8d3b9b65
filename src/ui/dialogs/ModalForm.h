#pragma once

#include <QDialog>

class QPushButton;

// A dialog of the program: OK gives 1, Cancel and the close box 2; no default button, and Escape does nothing.
class ModalForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit ModalForm(QWidget* parent = nullptr);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A push button that closes the dialog with the given result and never acts as the default.
    QPushButton* makeButton(const QString& caption, int result);
};
