#pragma once
// The row-count label of a main window: a fixed text and the count. It is set
// once per added row, so setting it only stores the count and asks for one
// repaint per event-loop turn; the text is made when it is painted or read. A
// QLabel would lay itself out again for every row of a million-row load.
#include <QString>
#include <QWidget>

class List_Count_Label : public QWidget {
    Q_OBJECT
public:
    // Shows `prefix` followed by the count, 0 to begin with.
    explicit List_Count_Label(const QString &prefix, QWidget *parent = nullptr);

    QString text() const { return m_prefix + QString::number(m_count); }
    void setCount(int count);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_prefix;
    int m_count = 0;
    bool m_repaintAsked = false;
};
