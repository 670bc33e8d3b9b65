#pragma once

#include "FakeWindowSystem.h"
#include "Session.h"
#include "TfScrivlet.h"

#include <QString>

#include <memory>
#include <optional>

// The program composed as main() composes it, for the widget and desktop tests. A test that sets
// chosenDocument answers the document chooser itself.
class TestSession : public Session
{
public:
    explicit TestSession(std::unique_ptr<WindowSystem> windows = std::make_unique<FakeWindowSystem>());

    // A widget or action of the main window by its object name; null when there is none of that type.
    template <typename T> T child(const char* name) { return window().findChild<T>(QString::fromLatin1(name)); }

    bool chooseDocument(QString& title, quint64& window) override;

    std::optional<QString> chosenDocument;
};
