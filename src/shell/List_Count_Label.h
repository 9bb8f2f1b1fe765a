#pragma once
// The row-count label of a main window. It is set once per added row, so
// setting it only stores the text and asks for one repaint per event-loop
// turn; a QLabel would lay itself out again for every row of a million-row
// load.
#include <QString>
#include <QWidget>

class List_Count_Label : public QWidget {
    Q_OBJECT
public:
    explicit List_Count_Label(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_repaintAsked = false;
};
