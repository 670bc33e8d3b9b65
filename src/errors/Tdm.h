#pragma once

#include <QObject>

// The data module: the error list and the two catalogues.
class Tdm : public QObject
{
    Q_OBJECT

public:
    explicit Tdm(QObject* parent = nullptr);

    // Creates the error table empty and fills the type and severity catalogues.
    void createTables();
    // Discards the errors recorded for the previous document.
    void clearErrors();
};
