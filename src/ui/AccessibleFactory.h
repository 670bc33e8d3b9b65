#pragma once

class QAccessibleInterface;
class QLabel;
class QObject;
class QString;
class QWidget;

// Accessible interfaces where Qt's own do not give a screen reader what the eye sees. A value label given a caption
// through setCaption (or marked through setFigure) is labelled by the caption, named by its figure and offers the
// figure as text, so a screen reader speaks the caption and then the figure; a lookup list labelled by its caption
// offers its entries and reads as the entry chosen; a label showing one link reads as a link; a tool button that
// only opens a menu has the menu as its child; the chart reads as a chart named by its title; a top-level window
// made from a plain QWidget reads as a window or a dialog rather than as a client area, with a context menu it
// opens (the tray menu) as its child while the menu is open.
class AccessibleFactory
{
public:
    // Safe to call more than once; the first call registers the factory for the whole program.
    static void install();
    static QAccessibleInterface* create(const QString& className, QObject* object);

    // Makes the label the widget's caption (its buddy) and lets the factory decide the widget's interface anew.
    static void setCaption(QLabel* caption, QWidget* widget);
    // A value label without a caption of its own, such as a line that says it all.
    static void setFigure(QLabel* label);
    // Shows the text on a value label when it differs from what the label shows, and only then tells a listening
    // screen reader: the figures are set once a second whether they changed or not.
    static void setText(QLabel* label, const QString& text);
    // While an assistive technology listens, Qt makes a widget's interface as soon as the widget exists, before
    // its caption is set and while it is still of its base class. Drops that one, so the next query asks again.
    static void refresh(QWidget* widget);
};
