#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Every file the program writes goes through here: a temporary file in the same folder is written,
// flushed and renamed over the old one, so a crash or a full disk leaves the previous file whole.
class SafeFile
{
public:
    // Returns an empty text on success, else what went wrong.
    static QString write(const QString& path, const QByteArray& data,
                         QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);
};
