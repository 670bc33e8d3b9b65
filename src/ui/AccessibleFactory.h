#pragma once

class QAccessibleInterface;
class QLabel;
class QObject;
class QString;
class QWidget;

// Accessible interfaces where Qt's own do not give a screen reader the captions the eye sees. A value label given
// a caption through setCaption is named by it and carries its own text as the value; a lookup list given one is
// named by it rather than by the entry chosen; the chart reads as a chart named by its title; a top-level window
// made from a plain QWidget reads as a window or a dialog rather than as a client area.
class AccessibleFactory
{
public:
    // Safe to call more than once; the first call registers the factory for the whole program.
    static void install();
    static QAccessibleInterface* create(const QString& className, QObject* object);

    // Makes the label the widget's caption (its buddy) and lets the factory decide the widget's interface anew.
    static void setCaption(QLabel* caption, QWidget* widget);
    // While an assistive technology listens, Qt makes a widget's interface as soon as the widget exists, before
    // its caption is set and while it is still of its base class. Drops that one, so the next query asks again.
    static void refresh(QWidget* widget);
};
