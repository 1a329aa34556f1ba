/* One global, angle_from_first, in the first directory's angle.h. */
int angle_from_first;
