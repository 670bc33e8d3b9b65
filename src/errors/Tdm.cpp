#include "Tdm.h"

Tdm::Tdm(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dm"));
}

void Tdm::createTables() {}

void Tdm::clearErrors() {}
