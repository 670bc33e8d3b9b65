#include "ImageLists.h"

#include <array>

// The artwork lives in this static library; its resources must be registered by hand.
static void initIconResources()
{
    static bool registered = false;
    if (!registered) {
        Q_INIT_RESOURCE(icons);
        registered = true;
    }
}

namespace {
// Qt Svg renders the artwork at whatever size a style asks for; 16 x 16 is the design size.
QIcon fromSvg(const QString& path)
{
    QIcon icon;
    icon.addFile(path, QSize(16, 16));
    return icon;
}
} // namespace

QString ImageLists::path(int index)
{
    static const std::array<QString, Count> names = {
        QStringLiteral("stop"),   QStringLiteral("about"), QStringLiteral("start"),  QStringLiteral("pause"),
        QStringLiteral("report"), QStringLiteral("open"),  QStringLiteral("person"), QStringLiteral("exit"),
        QStringLiteral("time"),   QStringLiteral("size"),  QStringLiteral("sheets"),
    };
    if (index < 0 || index >= Count)
        return QString();
    return QStringLiteral(":/icons/") + names.at(static_cast<std::size_t>(index)) + QStringLiteral(".svg");
}

QIcon ImageLists::ImageList1()
{
    initIconResources();
    return fromSvg(QStringLiteral(":/icons/tray.svg"));
}

QIcon ImageLists::ImageList2(int index)
{
    initIconResources();
    const QString file = path(index);
    return file.isEmpty() ? QIcon() : fromSvg(file);
}
