// A table of object pointers.
#include <kxlib/kxgrid.h>

#include <memory>

namespace KXLib300 {

// Rows are separately allocated arrays whose pointers sit in m_rows; the row and column methods
// keep those arrays equally long.
IMPLEMENT_DYNAMIC(KXObjectGrid, KXObject)

KXObjectGrid::KXObjectGrid(unsigned short rows, unsigned short columns)
{
    // A row that cannot be made ends the loop without an error, so the grid may hold fewer rows
    // than asked for; getNRows tells.
    for (unsigned short row = 0; row < rows; ++row) {
        const bool added = afx::succeeds([&] {
            auto cells = std::make_unique<KXObjectArray>(columns);
            if (m_rows.add(cells.get()))
                static_cast<void>(cells.release()); // the grid owns the row now
            else
                AfxThrowMemoryException();
        });
        if (!added)
            break;
    }
}

KXObjectGrid::~KXObjectGrid()
{
    // Counting down takes the last row first, so no remaining row has to move. With no rows the
    // test fails at once.
    for (unsigned short row = getNRows(); row-- > 0;)
        delRow(row);
}

KXObject* KXObjectGrid::getObject(unsigned short row, unsigned short column) const
{
    return static_cast<KXObject*>((*rowAt(row))[column]);
}

void KXObjectGrid::setObject(KXObject* object, unsigned short row, unsigned short column)
{
    (*rowAt(row))[column] = object;
}

KXBool KXObjectGrid::addRow(unsigned short row)
{
    return afx::succeeds([&] {
        // As wide as the rows already there. Without rows getNCols gives 0, so the first row
        // starts without cells.
        auto cells = std::make_unique<KXObjectArray>(getNCols());
        if (!m_rows.insert(cells.get(), row))
            AfxThrowMemoryException();
        static_cast<void>(cells.release()); // the grid owns the row now
    });
}

KXBool KXObjectGrid::addCol(unsigned short column)
{
    const unsigned short rows = getNRows();
    unsigned short done = 0;
    // done counts the rows that took the new cell: if row 2 of 4 fails, done stays 2 and the loop
    // below cuts rows 1 and 0 back.
    for (; done < rows; ++done)
        if (!afx::succeeds([&] { rowAt(done)->insert(nullptr, column); }))
            break;
    if (done == rows)
        return TRUE;
    // Ragged rows would shift every later column of some rows against the others.
    while (done-- > 0) {
        KXObjectArray& cells = *rowAt(done);
        cells.removeAt(column < cells.size() ? column : static_cast<int>(cells.size()) - 1);
    }
    return FALSE;
}

void KXObjectGrid::delRow(unsigned short row)
{
    // Fetched before the removal, after which this index names the next row.
    KXObjectArray* cells = rowAt(row);
    m_rows.removeAt(row);
    delete cells;
}

void KXObjectGrid::delCol(unsigned short column)
{
    for (unsigned short row = 0; row < getNRows(); ++row)
        rowAt(row)->removeAt(column);
}

unsigned short KXObjectGrid::getNRows() const
{
    return static_cast<unsigned short>(m_rows.size());
}

unsigned short KXObjectGrid::getNCols() const
{
    return getNRows() == 0 ? 0 : static_cast<unsigned short>(rowAt(0)->size());
}

} // namespace KXLib300
