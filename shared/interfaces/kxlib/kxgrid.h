// A table of object pointers.
#pragma once

#include <kxlib/ordcltn.h>

namespace KXLib300 {

/// Rows and columns of object pointers, which may be null; the grid never owns the objects. Every row has as many
/// cells as the first. Row and column numbers are not checked by getObject, setObject and delCol. Not locked.
class KXLIB_API KXObjectGrid : public KXObject
{
    DECLARE_DYNAMIC(KXObjectGrid)

    /// As many rows as memory allows, each of `columns` null cells.
    explicit KXObjectGrid(unsigned short rows = 1, unsigned short columns = 1);
    KXObjectGrid(const KXObjectGrid&) = delete;
    KXObjectGrid& operator=(const KXObjectGrid&) = delete;
    ~KXObjectGrid() override;

    virtual KXObject* getObject(unsigned short row, unsigned short column) const;
    /// The cell's previous object is left alive.
    virtual void setObject(KXObject* object, unsigned short row, unsigned short column);
    /// A row of null cells before `row`, or at the end. A grid without rows gets a row of no cells. On FALSE, when
    /// memory runs out, the grid is unchanged.
    virtual KXBool addRow(unsigned short row);
    /// A null cell before `column`, or at the end, in every row. On FALSE no row has changed.
    virtual KXBool addCol(unsigned short column);
    virtual void delRow(unsigned short row);
    virtual void delCol(unsigned short column);
    virtual unsigned short getNRows() const;
    /// 0 for a grid without rows.
    virtual unsigned short getNCols() const;

private:
    KXObjectArray* rowAt(unsigned short row) const { return static_cast<KXObjectArray*>(m_rows[row]); }

    KXObjectArray m_rows;
};

} // namespace KXLib300
