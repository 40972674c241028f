// An image made from a picture block, used by a test until it goes.
#pragma once

#include <kxlib/kximage.h>

#include "dib_blocks.h"

namespace kxtest {

class HeldImage
{
public:
    explicit HeldImage(const Bytes& bytes)
    {
        HGLOBAL block = globalWith(bytes);
        m_image = KXLib300::KXImage::CreateImage(block);
        GlobalFree(block);
        if (m_image)
            m_image->usingImage();
    }
    HeldImage(const HeldImage&) = delete;
    HeldImage& operator=(const HeldImage&) = delete;
    ~HeldImage()
    {
        if (m_image)
            m_image->notUsingImage();
    }
    KXLib300::KXImage* operator->() const { return m_image; }
    explicit operator bool() const { return m_image != nullptr; }

private:
    KXLib300::KXImage* m_image = nullptr;
};

} // namespace kxtest
