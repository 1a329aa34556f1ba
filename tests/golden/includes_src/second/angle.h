/* One global, angle_from_second, in the second directory's angle.h. */
int angle_from_second;
