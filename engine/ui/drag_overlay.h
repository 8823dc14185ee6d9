#pragma once
// What the UI root draws over everything else while a stylus drag is under way.
class Image16;

class DragOverlay {
public:
    virtual ~DragOverlay() = default;
    virtual void Draw(Image16& target) = 0;
};
